// The ratings: one line for each group (the best, the fastest climbers, the most wins) with the
// player's places in its day, week and month ratings. A line opens its group's standings; the
// standings show the places' rewards. Below the game data's rank, the climbers and the wins are
// closed, and the rank that opens them is shown in their place.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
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
  void ShowLock();

  Handle<Button> _closeButton;
  Handle<RatingsItemView> _global, _growth, _wins;
  Handle<Node> _lockObject;
  Handle<Label> _lockText;
  Handle<Image> _lockRankImage;
  Handle<RatingPopup> _ratingPopup;

  Contexts* _listened = nullptr;
};

}  // namespace qx
