// The root of the boot scene, which stays for as long as the app runs. It starts the client and
// then runs the tree of systems every frame. The settings are `Service<GameConfig>()`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/scene_controller.h"
#include "ecs/global/global_context.h"

namespace qx {

class AssetManager;
class BootstrapUI;
class ChatController;
class Feature;
class NetworkController;
class RestController;
class SceneLoader;
class TcpController;
struct Contexts;

class BootstrapController : public SceneController, public IEventSystemBlockerListener {
 public:
  BootstrapController();
  ~BootstrapController() override;

  // The one in the client's global context. An error before the start-up has begun.
  static BootstrapController& Instance();

  void BindFields(FieldBinder& fields) override;

  Contexts& contexts() const { return *_contexts; }
  AssetManager& assetManager() const { return *_assetManager; }

  // Stored settings. The frame-rate choice is the settings' own: the start-up always runs at 60.
  static std::int32_t TargetFPS();
  static void SetTargetFPS(std::int32_t fps);
  // Setting either of these two saves the store at once.
  static std::string UserId();
  static void SetUserId(std::string id);
  static std::string GUID();
  static void SetGUID(std::string guid);

  void OnEventSystemBlocker(GlobalEntity& entity, BlockerSource value) override;

  Handle<BootstrapUI> ui;
  Handle<NetworkController> networkController;
  Handle<RestController> restController;
  Handle<TcpController> tcpController;
  Handle<ChatController> chatController;
  Handle<SceneLoader> sceneLoader;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void BuildFoundations();

  Contexts* _contexts = nullptr;
  std::unique_ptr<AssetManager> _assetManager;
  std::unique_ptr<Feature> _systems;
};

}  // namespace qx
