// What the places of a season and of a grand season earn, band by band, each reward tappable for
// its tower or its chest.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestInfoPopup;
class Label;
class QuorvexToggle;
class RewardViewItem;
class TowerInfoPopup;
struct LibCurrency;
struct LibLeaguesSeasonReward;

class LeaguesRewardScrollItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const LibLeaguesSeasonReward& band,
            std::function<void(const LibCurrency&)> onTap);

  // "{0}-{1}", or the one place of a band of one.
  static std::string BandLabel(int fromPlace, int toPlace);

 private:
  Handle<Label> _placeText;
  OptionalHandle<Node> _firstPlace, _secondPlace, _thirdPlace;
  Handle<Node> _rewardGrid;
  Prefab<RewardViewItem> _rewardViewItemPrefab;
};

class LeaguesRewardsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Opens on the season's rewards.
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnSeasonChange();
  void OnGrandSeasonChange();
  void OnRewardTap(const LibCurrency& reward);

 protected:
  void OnCreate() override;

 private:
  void Fill(const List<Ref<LibLeaguesSeasonReward>>& bands);

  Handle<Button> _closeButton;
  Handle<QuorvexToggle> _seasonToggle, _grandToggle;
  Handle<Node> _itemsGrid;
  Prefab<LeaguesRewardScrollItem> _itemPrefab;
  Handle<Node> _emptyText;
  Handle<TowerInfoPopup> _towerInfoPopup;
  Handle<ChestInfoPopup> _chestInfoPopup;
};

}  // namespace qx
