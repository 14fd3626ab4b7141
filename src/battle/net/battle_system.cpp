/*
 * Drives the battle scene frame by frame through the global game state. START enters the board and
 * moves on to WAIT, while END and DISCONNECT are polled each frame until the loading screen covers
 * the battle, and only then is it torn down. A second system resets the clock and feeds it the
 * stage's frame time.
 */
#include "battle/net/battle_system.h"

#include "battle/core/battle_flow.h"
#include "battle/core/defender_battle.h"
#include "battle/core/network_extension.h"
#include "battle/net/network_controller.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/wire/room_control.h"
#include "engine/scene/stage.h"

namespace qx {

void BattleSystem::Execute() {
  if (_contexts.global.sceneState().value != SceneState::BATTLE) {
    return;
  }
  DefenderBattleExtension::UpdateSummons(_contexts);
  switch (_contexts.global.gameState().value) {
    case GameState::START:
      return UpdateStart();
    case GameState::END:
      return UpdateEnd();
    case GameState::DISCONNECT:
      return UpdateDisconnect();
    default:
      return;
  }
}

// Leaving START for WAIT makes this run once, so READY is sent a single time, after the board has
// been entered.
void BattleSystem::UpdateStart() {
  BattleStartExtension::EnterBoard(_contexts);
  NetworkExtension::SendCommand(_contexts, NBattleCommandData{NBattleCommand::READY});
  _contexts.global.ReplaceGameState(GameState::WAIT);
  GlobalExtension::SetWaiting(_contexts.global, WaitingSource::BATTLE, true);
}

// Unlike a disconnect, a normal end also leaves the room, and does so before the teardown.
void BattleSystem::UpdateEnd() {
  if (CoverBattle()) {
    _contexts.network.networkController().value->LeaveRoom(true);
    ToMainMenu();
  }
}

void BattleSystem::UpdateDisconnect() {
  if (CoverBattle()) {
    ToMainMenu();
  }
}

// Called again each frame: the first call turns NONE into START, and later ones leave the loading
// state alone and return false until it reads PROGRESS.
bool BattleSystem::CoverBattle() {
  GlobalContext& global = _contexts.global;
  if (global.loading().value == LoadingState::NONE) {
    global.ReplaceLoading(LoadingState::START);
  }
  return global.loading().value == LoadingState::PROGRESS;
}

void BattleSystem::ToMainMenu() {
  SharedUI().dialog->Hide();
  if (SharedUI().battleEnd) {
    SharedUI().battleEnd->Hide({}, /*disable=*/true, /*tutorialEvent=*/false);
  }
  _contexts.network.ReplaceRoomState(RoomState::NONE);
  // With the state at NONE, a further frame in the battle scene does not repeat this teardown.
  _contexts.global.ReplaceGameState(GameState::NONE);
  GlobalExtension::LoadScene(_contexts.global, SceneState::MAIN_MENU);
  GlobalExtension::SetWaiting(_contexts.global, WaitingSource::BATTLE, false);
  // Also when the board was never entered: the set-up and a restore have made entities already.
  BattleExtension::BattleDestroy(_contexts);
}

void TimeSystem::Initialize() {
  Stage::Current().SetTimeScale(1);
  _contexts.global.ReplaceTime(0, 0);
}

void TimeSystem::Execute() {
  BattleClock::Advance(_contexts, Stage::Current().deltaTime());
}

}  // namespace qx
