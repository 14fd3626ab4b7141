// One group's standings, by period, with the places' rewards behind a button.
#pragma once

#include <array>

#include "data/meta/lib_rating.h"
#include "ecs/global/global_context.h"
#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
class QuorvexToggle;
class RatingRewardsPopup;
class RefreshTimerView;
class ScrollView;
class StandingRow;
struct RatingsGetRes;

// A tab for each period that the group has.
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

}  // namespace qx
