#include "meta/collection/defender_info_popup.h"

namespace qx {

QX_BEHAVIOUR(DefenderInfoPopup);

// PENDING: the popup, with the info popups
void DefenderInfoPopup::Init(Contexts& contexts, Ref<DefenderProfile>, Action, Action) {
  PopupController::Init(contexts);
}
void DefenderInfoPopup::Init(Contexts& contexts, Ref<LibDefender>) {
  PopupController::Init(contexts);
}

}  // namespace qx
