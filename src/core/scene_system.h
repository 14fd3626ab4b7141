// Turns scene requests into scene entities, and starts their unloads and loads once the loading
// screen is fully shown. docs/client.md draws the handshake.
#pragma once

#include <vector>

#include "ecs/global/global_context.h"
#include "engine/ecs/system.h"

namespace qx {

class SceneLoader;
struct Contexts;

class SceneSystem : public System, public Tracked {
 public:
  explicit SceneSystem(Contexts& contexts);

  void Execute() override;
  void Cleanup() override;

 private:
  void TakeRequest(const SceneActionComponent& request);
  static void MarkForUnload(GlobalEntity& scene);
  void DriveLoadingScreen();
  void StartOperations();
  bool MustWait(const SceneComponent& scene) const;
  void Unload(GlobalEntity& scene);
  void Load(GlobalEntity& scene);
  void OnSceneLoaded(GlobalEntity& scene);
  void FinishLoad(GlobalEntity& scene);

  Contexts& _contexts;
  GlobalContext& _global;
  GlobalGroup _scenes;
  GlobalGroup _requests;
  Handle<SceneLoader> _loader;
  // The scenes whose load or pre-warm runs. They may be marked for unload meanwhile.
  List<GlobalEntity*> _loading;
};

}  // namespace qx
