// The quests: the main line, the daily quests under the ad chest's quest, and the season's quests,
// each on a tab with its badge and the time left until its renewal. A taken row slides out.
#pragma once

#include "data/player/reward_profiles.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BadgeView;
class Button;
class ChestInfoPopup;
class ChestOpenInfoPopup;
class DialogPopup;
class QuestItem;
class QuorvexToggle;
class RefreshTimerView;
class ScrollView;
class Toggle;
struct ChestOpenResult;
enum class RefreshTimerType : std::int32_t;

class QuestsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Opens on the tab that was chosen last.
  void Init(Contexts& contexts);
  void RefreshBadges();
  void OnClose() { Hide(); }
  void OnBack() override { OnClose(); }
  void OpenChest(const Ref<ChestOpenResult>& result);
  // A watch-now video; the rows show what it counted a second later.
  void ShowAds(QuestItem& item);
  void OnQuestChanged();

  // Every row that the popup owns, shown or not.
  const List<Handle<QuestItem>>& questItems() const { return _questItems; }

 protected:
  void OnCreate() override;

 private:
  using Quests = List<Ref<QuestProfile>>;

  void FillMainLine();
  void FillDailies();
  void FillSeasonalLine();
  void RefreshSpecials();
  void FillQuestsGreed(const Quests& quests, Node& grid, const Action& onTakeRewards);
  // A watch-now quest's row plays its video from its button.
  void InitWatchAds(QuestItem& row);
  QuestItem& GetOrCreateQuestItem(const QuestProfile& quest);
  void ClearGrid(Node& grid);
  void CollectRows(Node& grid);
  void ShowTimer(RefreshTimerType type);
  // A tab opens at its top.
  void ScrollToTop();
  void ShowThatIsAll(const Quests& shown);
  static Quests NotTaken(const Quests& quests);

  Handle<Button> _closeButton;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Handle<Node> _questsGrid;
  Prefab<QuestItem> _questItemPrefab, _questItemPrefabPremium;
  Handle<Node> _specialQuestsGrid;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<RefreshTimerView> _timerView;
  Handle<Node> _thatIsAllText;
  Handle<BadgeView> _mainLineBadge, _dayliesBadge, _seasonalBadge;
  Handle<QuorvexToggle> _mainLineToggle, _dailiesToggle, _seasonalToggle;
  OptionalHandle<DialogPopup> _dialogPopup;
  OptionalHandle<ScrollView> _questsScroll;

  List<Handle<QuestItem>> _questItems;
};

}  // namespace qx
