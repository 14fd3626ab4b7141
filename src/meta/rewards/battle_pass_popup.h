// The battle pass of the season: its header with the level and the bar, a list of every level with
// a reward on the paid and on the free track, the infinity chests beyond the last level, and the
// way to buy the pass. The popup decides nothing: it asks the server, and redraws from the profile.
#pragma once

#include <functional>

#include "data/meta/lib_battle_pass.h"
#include "ecs/profile/profile_context.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/popup_controller.h"
#include "ui/framework/sound.h"

namespace qx {

class Animator;
class BattlePassBuyPopup;
class BattlePassRewardItem;
class Button;
class ChestInfoPopup;
class ChestOpenInfoPopup;
class Image;
class Label;
class LocalizationText;
class PriceView;
class ProgressView;
class RewardViewItem;
class TowerInfoPopup;

// One track's reward on a level's row.
class BattlePassRewardButton : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  Handle<RewardViewItem> rewardView;
  Handle<Button> button;
  Handle<Node> takeObject;  // taken
  Handle<Node> lockObject;
  Handle<Node> glowObject;  // to be taken
};

class BattlePassRewardItem : public DynamicScrollItem<Ref<LibBattlePassReward>> {
 public:
  using RewardButton = BattlePassRewardButton;
  // A tap on a reward that can be taken: the row, where the reward is, its level, its track.
  using TakeAction = std::function<void(BattlePassRewardItem&, Vec3, int, bool)>;
  // A tap on any other reward: its level and its track.
  using InfoAction = std::function<void(int, bool)>;

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const Ref<LibBattlePassReward>& reward, int index,
            const Rect& rect) override;
  void InitActions(TakeAction action, InfoAction info);
  void Refresh();
  void OnBuyLevelTap();

  const Ref<LibBattlePassReward>& Reward() const { return _reward; }
  int index() const { return _index; }
  // What a tap on that track's reward does now.
  bool CanTake(bool free) const;

 protected:
  void OnCreate() override;

 private:
  void OnRewardTap(bool free);
  RewardButton& ButtonOf(bool free) const { return free ? *_freeReward : *_payedReward; }
  bool TakenOn(bool free) const;

  Handle<Node> _lineObject;  // the level worked on; it holds `buyLevelButton`
  Handle<Node> _activeObject;
  Handle<Label> _activeLevelText;
  Handle<Node> _inactiveObject;
  Handle<Label> _inactiveLevelText;
  Handle<RewardButton> _payedReward;
  Handle<RewardButton> _freeReward;
  Handle<Button> _buyLevelButton;
  Handle<PriceView> _buyLevelPrice;

  Contexts* _contexts = nullptr;
  Ref<LibBattlePassReward> _reward;
  int _index = 0;
  TakeAction _action;
  InfoAction _info;
};

class BattlePassDynamicScroll
    : public DynamicScroll<Ref<LibBattlePassReward>, BattlePassRewardItem> {
 public:
  void Init(Contexts& contexts, List<Ref<LibBattlePassReward>> list,
            BattlePassRewardItem::TakeAction action, BattlePassRewardItem::InfoAction info);

 protected:
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  BattlePassRewardItem::TakeAction _action;
  BattlePassRewardItem::InfoAction _info;
};

class BattlePassPopup : public PopupController,
                        public IBattlePassLevelListener,
                        public IBattlePassPointsListener,
                        public IBattlePassActiveListener,
                        public IBattlePassSeasonListener,
                        public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // With `show` false it only fills, as for a new season while it is open.
  void Init(Contexts& contexts, bool show);
  void OnBack() override;

  void OnBattlePassLevel(ProfileEntity& entity, int value) override;
  void OnBattlePassPoints(ProfileEntity& entity, int value) override;
  void OnBattlePassActive(ProfileEntity& entity, bool value) override;
  void OnBattlePassSeason(ProfileEntity& entity, int value) override;
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

  void OnRewardTap(Vec3 source, int index, bool free);
  void OnRewardInfo(int index, bool free);
  void OnTakeInfinityReward();
  void RefreshInfinityReward();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const LibBattlePassSeason& season() const;
  void ShowLevel(int level, int points);
  void RebuildList();
  Routine ScrollToLevel();
  // The row that shows the level now, when it is in sight.
  void RefreshRow(int index);

  Handle<ProgressView> _progress;
  Handle<Label> _level;
  Handle<LocalizationText> _titleText;
  Handle<LocalizationText> _seasonText;
  Handle<Button> _closeButton;
  Handle<Button> _activateButton;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Prefab<Sound> _chestSound, _goldSound, _crystalSound, _tapSound;
  Handle<Node> _timerObject;
  Handle<Image> _artImage;
  Handle<BattlePassDynamicScroll> _battlePassDynamicScroll;
  Handle<Node> _firstBuyBonusBadge;
  Handle<LocalizationText> _infChestHeaderText;
  Handle<Label> _infChestCountText;
  Handle<LocalizationText> _infChestDescriptionText;
  Handle<LocalizationText> _infChestLimitText;
  Handle<Button> _infChestTakeButton;
  Handle<LocalizationText> _infChestTakeButtonText;
  Handle<Animator> _infChestIcon;
  Handle<Image> _infChestImage;
  Handle<BattlePassBuyPopup> _battlePassBuyPopup;

  ProfileContext* _listening = nullptr;
};

}  // namespace qx
