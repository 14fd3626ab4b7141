/*
 * Polls the network controller on every update for the folder where the battle cannot be kept, and
 * shows or hides the panel when that answer changes.
 */
#include "battle/view/hud/battle_not_kept_notice.h"

#include "battle/net/network_controller.h"
#include "ecs/contexts.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(BattleNotKeptNotice);
QX_FIELDS(BattleNotKeptNotice, Behaviour, _panel, _text);

void BattleNotKeptNotice::Init(Contexts& contexts) {
  _contexts = &contexts;
  _shown.reset();
  _panel->SetActive(false);
}

void BattleNotKeptNotice::OnUpdate() {
  if (!_contexts) {
    return;
  }
  const NetworkContext& network = _contexts->network;
  const std::optional<std::string> folder =
      network.hasNetworkController() && network.networkController().value
          ? network.networkController().value->battleNotKeptFolder()
          : std::nullopt;
  // A different folder while the panel is up also counts as a change, so the text is set again.
  if (folder == _shown) {
    return;
  }
  _shown = folder;
  if (folder) {
    _text->Set("str_disk_full_room_body", *folder);
  }
  _panel->SetActive(folder.has_value());
}

}  // namespace qx
