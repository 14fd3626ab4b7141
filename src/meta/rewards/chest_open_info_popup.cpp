#include "meta/rewards/chest_open_info_popup.h"

namespace qx {

QX_BEHAVIOUR(ChestOpenInfoPopup);

// PENDING: the display, with the chest opening; until then it calls back at once
void ChestOpenInfoPopup::Init(Contexts& contexts, Ref<ChestOpenResult>, Action onOpen) {
  PopupController::Init(contexts);
  if (onOpen) {
    onOpen();
  }
}

}  // namespace qx
