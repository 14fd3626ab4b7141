// The calendar of login rewards: one day a calendar day, in order, each taken once. The popup shows
// every day with its reward, takes the day that is due, shows a chest's contents on any other day,
// and counts down to the next day.
#pragma once

#include "engine/time/date_time.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestInfoPopup;
class ChestOpenInfoPopup;
class Label;
class LocalizationText;
class RewardViewItem;
struct LibCurrency;

namespace DailyRewardsDays {

// A take at `takeTime` (Unix milliseconds) opens the next day at the local midnight after it.
DateTime NextDay(std::int64_t takeTime);

}  // namespace DailyRewardsDays

class DailyRewardItem : public Behaviour {
 public:
  using Action = std::function<void(DailyRewardItem&)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, int index, Action onTake, Action onInfo);
  void Refresh();
  void OnTap();

  int Index() const { return _index; }
  bool active() const { return _active; }
  bool taked() const { return _taked; }
  // Null when the library has no reward for the day.
  Ref<LibCurrency> Reward() const;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<RewardViewItem> _rewardView;
  Handle<LocalizationText> _dayText;
  Handle<Node> _glowObject;
  Handle<Node> _takedObject;

  Contexts* _contexts = nullptr;
  int _index = 0;
  Action _onTake, _onInfo;
  bool _active = false;
  bool _taked = false;
};

class DailyRewardsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnTake(DailyRewardItem& item);
  void OnInfo(DailyRewardItem& item);
  void OnClose() { Hide(); }
  void OnBack() override { OnClose(); }

  const List<Handle<DailyRewardItem>>& rewards() const { return _rewards; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Handle<Button> _closeButton;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Handle<ChestInfoPopup> _chestInfoPopup;
  List<Handle<DailyRewardItem>> _rewards;
  Handle<Node> _refreshTimerView;
  // The day whose take has been sent and not yet answered.
  int _taking = -1;
};

}  // namespace qx
