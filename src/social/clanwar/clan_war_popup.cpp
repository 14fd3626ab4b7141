#include "social/clanwar/clan_war_popup.h"

#include "ecs/contexts.h"

namespace qx {

void ClanWarPopup::OnEnable() {
  PopupController::OnEnable();
  Contexts::sharedInstance().profile.clanWarInfoEntity()->AddClanWarInfoListener(this);
}

void ClanWarPopup::OnDisable() {
  PopupController::OnDisable();
  Contexts::sharedInstance().profile.clanWarInfoEntity()->RemoveClanWarInfoListener(this);
}

}  // namespace qx
