// The daily bonuses: rewards of a random amount that can be taken a few times a day, some of the
// takes after a rewarded video. The popup shows one item for each bonus of the profile.
#pragma once

#include "ecs/global/global_context.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BadgeView;
class Button;
class ChestInfoPopup;
class ChestOpenInfoPopup;
class Image;
class Label;
class LocalizationText;
struct DailyBonusProfile;
struct LibDailyBonus;

namespace DailyBonusRoll {

// The amount of a take at `t` (0 to 1) on the bonus's curve: high `t` gives low amounts on a rising
// curve. Always within the bonus's bounds, also on the curves that overshoot.
int Amount(const LibDailyBonus& bonus, double t);
// `t` uniform in [0, 1], both ends included.
double Draw();

}  // namespace DailyBonusRoll

class DailyBonusItem : public Behaviour {
 public:
  using TapAction = std::function<void(DailyBonusItem&)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, Ref<DailyBonusProfile> dailyBonus, TapAction onTap);
  void OnTap();

  const Ref<DailyBonusProfile>& Profile() const { return _dailyBonus; }

 protected:
  void OnCreate() override;

 private:
  void ShowReward(const LibDailyBonus& lib);

  Handle<Button> _button;
  Handle<Node> _goldIcon, _crystalIcon;
  Handle<Image> _chestIcon;
  Handle<LocalizationText> _nameText;
  Handle<Label> _priceText, _countText;
  Handle<Node> _priceVideoIcon;
  Handle<BadgeView> _badge;
  Handle<Node> _buyObject;
  Color _goldColor = Color::White();
  Color _crystalColor = Color::White();

  Contexts* _contexts = nullptr;
  Ref<DailyBonusProfile> _dailyBonus;
  TapAction _onTap;
};

class DailyBonusPopup : public PopupController, public IBadgeRefreshListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void Refresh();
  void OnBadgeRefresh(GlobalEntity& entity, BadgeRefreshType value) override;
  void OnTap(DailyBonusItem& item);
  void GiveReward(DailyBonusItem& item);
  void OnClose() { Hide(); }
  void OnBack() override { OnClose(); }

  const List<Handle<DailyBonusItem>>& items() const { return _items; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  DailyBonusItem::TapAction TapAction();

  Handle<Button> _closeButton;
  Handle<Node> _rewardsGrid;
  Prefab<DailyBonusItem> _rewardPrefab;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  List<Handle<DailyBonusItem>> _items;
  GlobalContext* _listening = nullptr;
};

}  // namespace qx
