/*
 * Opens a battle scene and cleans up when it closes. OnCreate registers the scene's root in the
 * shared contexts and passes these to the interface; OnDestroy takes the root out again and resets
 * time scale and screen. Both use the contexts pointer that OnCreate stores.
 */
#include "battle/view/battle_controller.h"

#include "battle/view/hud/battle_ui.h"
#include "core/global_extension.h"
#include "ecs/contexts.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "ui/framework/sound_manager.h"

namespace qx {

QX_BEHAVIOUR(BattleController);
QX_FIELDS(BattleController, SceneController, root, music, ui);

void BattleController::OnCreate() {
  SceneController::OnCreate();
  _contexts = &Contexts::sharedInstance();
  GlobalContext& global = _contexts->global;
  global.ReplaceGame(root);
  GlobalExtension::SetWaiting(global, WaitingSource::ROOM, false);
  SoundManager::Instance().PlayMusic(music);
  // Comes after ReplaceGame, so the interface starts with the root already in the contexts.
  ui->Init(*_contexts);
}

void BattleController::OnStart() {
  // Nobody touches the screen while watching a battle.
  Service<Device>().KeepScreenOn(true);
}

void BattleController::OnBack() {
  ui->OnBack();
}

void BattleController::OnDestroy() {
  GlobalContext& global = _contexts->global;
  if (global.hasGame()) {
    global.RemoveGame();
  }
  stage().SetTimeScale(1);
  Service<Device>().KeepScreenOn(false);
  SceneController::OnDestroy();
}

}  // namespace qx
