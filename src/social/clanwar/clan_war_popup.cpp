/*
 * Ties listening for changes of the clan war to the popup's enabling and disabling, and shows the
 * current block on a label.
 */
#include "social/clanwar/clan_war_popup.h"

#include "ecs/contexts.h"
#include "engine/ui/label.h"

namespace qx {

void ClanWarPopup::OnEnable() {
  PopupController::OnEnable();
  Contexts::sharedInstance().profile.clanWarInfoEntity()->AddClanWarInfoListener(this);
}

void ClanWarPopup::OnDisable() {
  PopupController::OnDisable();
  Contexts::sharedInstance().profile.clanWarInfoEntity()->RemoveClanWarInfoListener(this);
}

void ClanWarPopup::ShowBlock(Label& text, ClanWarsUI::Block block, bool siege) {
  text.SetActive(block != ClanWarsUI::Block::None);
  text.SetText(ClanWarsUI::BlockText(contexts(), block, siege));
  // The old countdown stops before another may start; otherwise it would go on writing to the
  // label over the text just set.
  _cooldown.Stop();
  if (block == ClanWarsUI::Block::Cooldown) {
    _cooldown = StartRoutine(ClanWarsUI::CountCooldown(&contexts(), &text, siege));
  }
}

}  // namespace qx
