#include "battle/view/hud/opponent_wait_notice.h"

#include "battle/net/network_controller.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// The usual waits, for the other's READY at the start and after a boss's wheel, end sooner.
constexpr float kNoticeDelay = 3;
// A battle in play hears a step of the master's some thirty times a second, and the echo of a ping
// four times: a connection that has stood silent this long is the network's to tell of.
constexpr float kEchoSeconds = 1;

}  // namespace

QX_BEHAVIOUR(OpponentWaitNotice);
QX_FIELDS(OpponentWaitNotice, Behaviour, _panel);

void OpponentWaitNotice::Init(Contexts& contexts) {
  _contexts = &contexts;
  _waited = 0;
  _heldFor = 0;
  _sinceEcho = kEchoSeconds;
  _panel->SetActive(false);
}

void OpponentWaitNotice::OnUpdate() {
  if (!_contexts) {
    return;
  }
  const float delta = Stage::Current().deltaTime();
  _waited = WaitsForPlayer() || IsHeldInPlay(delta) ? _waited + delta : 0;
  const bool shown = _waited >= kNoticeDelay;
  if (_panel->activeSelf() != shown) {
    _panel->SetActive(shown);
  }
}

// A bot answers at once; only another player keeps a battle waiting. A server that has fallen
// silent keeps it waiting too, and that is the lost connection's to tell of, not another player.
bool OpponentWaitNotice::WaitsForPlayer() const {
  const GlobalContext& global = _contexts->global;
  const NetworkContext& network = _contexts->network;
  return global.hasGameState() && global.gameState().value == GameState::WAIT && AgainstPlayer() &&
         network.hasNetworkController() && network.networkController().value &&
         network.networkController().value->isRoomsServiceHeard();
}

bool OpponentWaitNotice::AgainstPlayer() const {
  const NetworkContext& network = _contexts->network;
  return network.hasNetworkBattleMode() &&
         network.networkBattleMode().value == NetworkBattleMode::OPPONENT &&
         !_contexts->game.isSinglePlayer();
}

// The battle in play here, but held by the server for the other player, who went away as it began
// (once this client had been told to play, nothing tells it to wait): the master's time stands
// while the server still answers the pings.
bool OpponentWaitNotice::IsHeldInPlay(float delta) {
  const GlobalContext& global = _contexts->global;
  const ProgressContext& progress = _contexts->progress;
  const bool inPlay = global.hasGameState() && global.gameState().value == GameState::BATTLE &&
                      progress.hasSyncTime() && global.hasPing() && AgainstPlayer();
  if (!inPlay) {
    _heldFor = 0;
    _sinceEcho = kEchoSeconds;
    return false;
  }
  const float time = progress.syncTime().time;
  const int echoes = global.ping().count;
  _heldFor = time == _syncTime ? _heldFor + delta : 0;
  _sinceEcho = echoes == _echoes ? _sinceEcho + delta : 0;
  _syncTime = time;
  _echoes = echoes;
  return _heldFor > 0 && _sinceEcho < kEchoSeconds;
}

}  // namespace qx
