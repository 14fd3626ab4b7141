/*
 * Decides which actions a clan's airship offers and which of them can be pressed, from the clan's
 * end dates, its ownership and the block that ClanWarsUI reports. The buttons are connected once,
 * in OnCreate, while each Init replaces the actions behind them and restarts the countdown if one
 * is needed.
 */
#include "social/clanwar/clan_war_clan_display_input.h"

#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/time_utils.h"

namespace qx {

QX_BEHAVIOUR(ClanWarClanDisplayInput);
QX_FIELDS(ClanWarClanDisplayInput, Behaviour, _attackButton, _placeButton, _repairButton,
          _blockText);

void ClanWarClanDisplayInput::OnCreate() {
  // The member pointer is resolved at the tap, so a button runs the action of the latest Init.
  // Running a copy keeps it alive if that action leads to another Init.
  const auto connect = [this](Button& button, Action Actions::* action) {
    button.onClick.Connect(this, [this, action] {
      if (Action run = _actions.*action) {
        run();
      }
    });
  };
  connect(*_attackButton, &Actions::attack);
  connect(*_placeButton, &Actions::place);
  connect(*_repairButton, &Actions::repair);
}

void ClanWarClanDisplayInput::Init(Contexts& contexts, const ClanWarClanInfo& clan, bool own,
                                   Actions actions) {
  _actions = std::move(actions);
  const std::int64_t now = TimeUtils::ToUnix(TimeUtils::ServerNow());
  const bool destroyed = clan.destroyedEndDate > now;
  const bool shielded = clan.shieldEndDate > now;
  const bool attacked = clan.attackedEndDate > now;
  const ClanWarsUI::Block block = ClanWarsUI::ActionBlock(contexts);
  const bool cooldown = block == ClanWarsUI::Block::Cooldown;
  _attackButton->SetActive(!own);
  _attackButton->SetInteractable(block == ClanWarsUI::Block::None && !destroyed && !shielded &&
                                 !attacked);
  _placeButton->SetActive(own);
  // A lack of fuel leaves placing open; a cooldown or a destruction closes it.
  _placeButton->SetInteractable(!cooldown && !destroyed);
  _repairButton->SetActive(own && destroyed);
  _repairButton->SetInteractable(!cooldown);
  // The own airship needs no fuel for its defenders.
  const ClanWarsUI::Block shown =
      own && block == ClanWarsUI::Block::NoFuel ? ClanWarsUI::Block::None : block;
  _blockText->SetActive(shown != ClanWarsUI::Block::None);
  _blockText->SetText(ClanWarsUI::BlockText(contexts, shown, /*siege=*/!own));
  // The countdown of an earlier Init has to stop first, or it would go on writing to the label
  // beside the new one or after the block has ended.
  _cooldown.Stop();
  if (shown == ClanWarsUI::Block::Cooldown) {
    _cooldown = StartRoutine(ClanWarsUI::CountCooldown(&contexts, _blockText, /*siege=*/!own));
  }
}

}  // namespace qx
