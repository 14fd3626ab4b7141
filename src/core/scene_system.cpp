/*
 * Moves scene entities through the states from WAIT_LOAD to UNLOAD. A pass first turns requests
 * into new or marked entities, then starts or ends the loading screen, and hands work to the
 * SceneLoader while that screen is in PROGRESS. The loader's callbacks later mark the scene LOADED
 * or destroy its entity. Requests last for one pass, since Cleanup destroys them.
 */
#include "core/scene_system.h"

#include "core/bootstrap_controller.h"
#include "core/global_extension.h"
#include "core/scene_loader.h"
#include "ecs/contexts.h"
#include "platform/asset_manager.h"

namespace qx {

using enum SceneLoadState;

SceneSystem::SceneSystem(Contexts& contexts)
    : _contexts(contexts),
      _global(contexts.global),
      _scenes(_global.GetGroup(GlobalMatcher::Scene)),
      _requests(_global.GetGroup(GlobalMatcher::SceneAction)),
      _loader(_global.bootstrap().value->sceneLoader) {}

void SceneSystem::Execute() {
  for (GlobalEntity& request : _requests) {
    TakeRequest(request.sceneAction());
  }
  DriveLoadingScreen();
  if (_global.loading().value == LoadingState::PROGRESS) {
    StartOperations();
  }
}

void SceneSystem::Cleanup() {
  for (GlobalEntity& request : _requests) {
    request.Destroy();
  }
}

void SceneSystem::TakeRequest(const SceneActionComponent& request) {
  const bool load = request.action == SceneActionType::LOAD;
  for (GlobalEntity& scene : _scenes) {
    // A load that is not additive marks all existing scenes, even one of the same state. The new
    // entity is created after this loop, so it escapes the marking.
    if (load ? !request.add : scene.scene().state == request.state) {
      MarkForUnload(scene);
    }
  }
  if (load) {
    _global.CreateEntity().AddScene(request.name, request.state, nullptr, WAIT_LOAD);
  }
}

void SceneSystem::MarkForUnload(GlobalEntity& scene) {
  SceneLoadState& state = scene.scene().loadState;
  // A load that has not started leaves nothing to unload, so the entity just goes. A scene in
  // UNLOAD keeps its state, or it would be shut down twice.
  if (state == WAIT_LOAD) {
    scene.Destroy();
  } else if (state != UNLOAD) {
    state = WAIT_UNLOAD;
  }
}

// No scene at all counts as busy, which keeps the loading screen up during the start-up.
void SceneSystem::DriveLoadingScreen() {
  bool idle = _scenes.count() > 0;
  for (const GlobalEntity& scene : _scenes) {
    idle &= scene.scene().loadState == LOADED;
  }
  const LoadingState loading = _global.loading().value;
  // Both changes depend on the current state, so nothing happens during START or END. A scene
  // requested during END raises the screen once the state is NONE again.
  if (idle && loading == LoadingState::PROGRESS) {
    _global.ReplaceLoadingProgress(1, "str_loading_battle_unloading");
    _global.ReplaceLoading(LoadingState::END);
  } else if (!idle && loading == LoadingState::NONE) {
    _global.ReplaceLoadingProgress(0, "str_loading_battle_loading");
    _global.ReplaceLoading(LoadingState::START);
  }
}

void SceneSystem::StartOperations() {
  for (GlobalEntity& entity : _scenes) {
    const SceneComponent& scene = entity.scene();
    if (scene.loadState == WAIT_UNLOAD && !_loading.Contains(&entity)) {
      Unload(entity);
    } else if (scene.loadState == WAIT_LOAD && !MustWait(scene)) {
      Load(entity);
    }
  }
}

// An unload clears every pool and template, so it starts first; and a scene is loaded only once.
bool SceneSystem::MustWait(const SceneComponent& scene) const {
  for (const GlobalEntity& entity : _scenes) {
    const SceneComponent& other = entity.scene();
    if (other.loadState == WAIT_UNLOAD || (other.loadState == UNLOAD && other.name == scene.name)) {
      return true;
    }
  }
  return false;
}

void SceneSystem::Unload(GlobalEntity& scene) {
  scene.scene().loadState = UNLOAD;
  _loader->ShutDownScene(scene.scene().name, WhileAlive([&scene] { scene.Destroy(); }));
}

void SceneSystem::Load(GlobalEntity& scene) {
  scene.scene().loadState = LOAD;
  _loading.push_back(&scene);
  _loader->LoadScene(scene.scene().name, WhileAlive([this, &scene] { OnSceneLoaded(scene); }));
}

void SceneSystem::OnSceneLoaded(GlobalEntity& entity) {
  SceneComponent& scene = entity.scene();
  scene.controller = _global.assets().value->GetScene(scene.name)->Get<SceneController>();
  // A battle marked for unload while it loaded is no longer in LOAD, so it is not warmed up in
  // vain.
  if (scene.name == GlobalExtension::kBattleScene && scene.loadState == LOAD) {
    _loader->PrewarmBattle(_contexts, WhileAlive([this, &entity] { FinishLoad(entity); }));
  } else {
    FinishLoad(entity);
  }
}

void SceneSystem::FinishLoad(GlobalEntity& entity) {
  // Leaving `_loading` lets StartOperations unload a scene that was marked meanwhile. Such a scene
  // keeps WAIT_UNLOAD and does not touch the global scene state.
  _loading.Remove(&entity);
  if (SceneComponent& scene = entity.scene(); scene.loadState == LOAD) {
    scene.loadState = LOADED;
    _global.ReplaceSceneState(scene.state);
  }
}

}  // namespace qx
