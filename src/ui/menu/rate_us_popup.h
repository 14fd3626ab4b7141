// Asks the player to rate the app with one to five stars. A rating is kept with the app's version,
// after which the player is not asked again; one of the game data's good rating or more goes on to
// the store's own review.
#pragma once

#include "engine/base/list.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Toggle;
struct Contexts;

class RateUsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // Keeps that the player rated this version, and saves.
  static void Rate(Contexts& contexts, int stars);

 protected:
  void OnCreate() override;

 private:
  void ShowStars(int stars);
  void OnRate();

  Handle<Button> _closeButton, _rateButton;
  List<Handle<Button>> _stars;
  List<Handle<Node>> _starsOn;
  int _rating = 0;
};

}  // namespace qx
