// The ratings: one line for each group (the best, the fastest climbers, the most wins) with the
// player's places in its day, week and month ratings. A line opens its group's standings; the
// standings show the places' rewards.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class RatingPopup;
class RatingsItemView;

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
