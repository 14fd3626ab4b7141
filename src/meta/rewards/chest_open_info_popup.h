// Plays the opening of a chest whose result the profile already holds: a slot for each reward,
// and each tap reveals the next one. The opener's callback runs once, when it closes.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

struct ChestOpenResult;

class ChestOpenInfoPopup : public PopupController {
 public:
  void Init(Contexts& contexts, Ref<ChestOpenResult> result, Action onOpen);
  // PENDING: the display's fields and steps, with the chest opening
};

}  // namespace qx
