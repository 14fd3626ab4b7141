#include "battle/view/hud/opponent_wait_notice.h"

#include "ecs/contexts.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// The usual waits, for the other's READY at the start and after a boss's wheel, end sooner.
constexpr float kNoticeDelay = 3;

}  // namespace

QX_BEHAVIOUR(OpponentWaitNotice);
QX_FIELDS(OpponentWaitNotice, Behaviour, _panel);

void OpponentWaitNotice::Init(Contexts& contexts) {
  _contexts = &contexts;
  _waited = 0;
  _panel->SetActive(false);
}

void OpponentWaitNotice::OnUpdate() {
  if (!_contexts) {
    return;
  }
  _waited = WaitsForPlayer() ? _waited + Stage::Current().deltaTime() : 0;
  const bool shown = _waited >= kNoticeDelay;
  if (_panel->activeSelf() != shown) {
    _panel->SetActive(shown);
  }
}

// A bot answers at once; only another player keeps a battle waiting.
bool OpponentWaitNotice::WaitsForPlayer() const {
  const GlobalContext& global = _contexts->global;
  const NetworkContext& network = _contexts->network;
  return global.hasGameState() && global.gameState().value == GameState::WAIT &&
         network.hasNetworkBattleMode() &&
         network.networkBattleMode().value == NetworkBattleMode::OPPONENT &&
         !_contexts->game.isSinglePlayer();
}

}  // namespace qx
