// The base of every popup.
#pragma once

#include "ui/framework/back_handler.h"

namespace qx {

// PENDING: the animations, delays and options, the input blocker and the tutorial's flag
class PopupController : public BackHandler {
 public:
  void ShowForce() { SetActive(true); }
  void Show(Action onComplete = {}) {
    SetActive(true);
    Invoke(onComplete);
  }
  void Hide(Action onComplete = {}) {
    SetActive(false);
    Invoke(onComplete);
  }
};

}  // namespace qx
