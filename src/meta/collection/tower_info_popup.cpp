#include "meta/collection/tower_info_popup.h"

namespace qx {

QX_BEHAVIOUR(TowerInfoPopup);

// PENDING: the popup, with the info popups
void TowerInfoPopup::Init(Contexts& contexts, Ref<TowerProfile>, Action, Action) {
  PopupController::Init(contexts);
}
void TowerInfoPopup::Init(Contexts& contexts, Ref<LibTower>) {
  PopupController::Init(contexts);
}

}  // namespace qx
