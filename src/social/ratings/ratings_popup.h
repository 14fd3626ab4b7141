// The ratings: one line for each group (the best, the fastest climbers, the most wins) with the
// player's places in its day, week and month ratings. A line opens its group's standings; the
// standings show the places' rewards.
#pragma once

#include "data/meta/lib_rating.h"
#include "ecs/global/global_context.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestInfoPopup;
class Image;
class Label;
class QuorvexToggle;
class RatingItemView;
class RatingsItemView;
class RatingRewardItemView;
class RatingRewardsPopup;
class RefreshTimerView;
class RewardViewItem;
class ScrollView;
class StandingRow;
struct RatingItem;
struct RatingsGetRes;

// One group's standings, a tab for each period that the group has.
class RatingPopup : public PopupController, public IRatingsRefreshListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, RatingGroup group);
  void OnBack() override { Dismiss(); }
  void OnToggle(RatingRefresh period);
  void OnRatingsRefresh(GlobalEntity& entity, int value) override;

  // The rating of each period of a group, the last of the library's list for a period that has
  // several.
  static std::array<Ref<LibRating>, 3> RatingsOf(const List<Ref<LibRating>>& ratings,
                                                 RatingGroup group);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Request();
  void Show(const RatingsGetRes& answer);

  Handle<Button> _closeButton, _rewardsButton;
  Handle<Label> _titleText;
  Handle<Image> _icon;
  Handle<QuorvexToggle> _dayToggle, _weekToggle, _monthToggle;
  Handle<RefreshTimerView> _timerView;
  Handle<Node> _rowsGrid;
  Prefab<StandingRow> _rowPrefab;
  Handle<Node> _emptyText;
  Handle<RatingRewardsPopup> _rewardsPopup;
  OptionalHandle<ScrollView> _scroll;

  Contexts* _listened = nullptr;
  std::array<Ref<LibRating>, 3> _ratings;
  Ref<LibRating> _shown;
  int _request = 0;
};

class RatingsPopup : public PopupController, public IRatingsRefreshListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnRatingsRefresh(GlobalEntity& entity, int value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Request();

  Handle<Button> _closeButton;
  Handle<RatingsItemView> _global, _growth, _wins;
  Handle<RatingPopup> _ratingPopup;

  Contexts* _listened = nullptr;
};

}  // namespace qx
