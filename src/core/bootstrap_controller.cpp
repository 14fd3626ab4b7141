#include "core/bootstrap_controller.h"

#include "battle/net/network_controller.h"
#include "core/all_systems.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/scene_loader.h"
#include "core/start_up.h"
#include "data/rest/clan_role.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/ui.h"
#include "platform/asset_manager.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"

namespace qx {
namespace {

constexpr char kTargetFpsSetting[] = "targetFPS";
constexpr std::int32_t kDefaultTargetFps = 30;
constexpr char kUserIdSetting[] = "tui";
constexpr char kGuidSetting[] = "guid";

void StoreAtOnce(const char* key, std::string value) {
  Service<Settings>().SetString(key, std::move(value));
  Service<Settings>().Save();
}

}  // namespace

QX_BEHAVIOUR(BootstrapController);
QX_FIELDS(BootstrapController, SceneController, ui, networkController, restController,
          tcpController, chatController, sceneLoader);

BootstrapController::BootstrapController() = default;
BootstrapController::~BootstrapController() = default;

BootstrapController& BootstrapController::Instance() {
  return *Contexts::sharedInstance().global.bootstrap().value;
}

// Not at the creation: by now the whole scene runs, and this is at the bottom of the back stack.
void BootstrapController::OnEnable() {
  SceneController::OnEnable();
  BuildFoundations();
  StartRoutine(StartUp::Init(*this));
}

// It listens for as long as it lives.
void BootstrapController::OnDestroy() {
  if (_contexts) {
    _contexts->global.eventSystemBlockerEntity()->RemoveEventSystemBlockerListener(this);
  }
  SceneController::OnDestroy();
}

void BootstrapController::BuildFoundations() {
  _contexts = &Contexts::sharedInstance();
  GlobalContext& global = _contexts->global;
  StartUp::InitGlobalState(global);
  global.ReplaceBootstrap(this);
  global.eventSystemBlockerEntity()->AddEventSystemBlockerListener(this);
  _assetManager = std::make_unique<AssetManager>(stage().Get<AssetCatalogue>());
  global.ReplaceAssets(_assetManager.get());

  ProfileContext& profile = _contexts->profile;
  profile.ReplaceClanCurrent(nullptr, ClanRoleType::NONE, stage().Get<Clock>().Now());
  profile.ReplaceClanCurrentInfo(nullptr);
  profile.ReplaceClanWarInfo(nullptr);

  _systems = std::make_unique<AllSystems>(*_contexts);
  _systems->Initialize();
  ui->loading->ShowForce();
  ui->Init(*_contexts);
  StartUp::InitLocalLocalization(global);
  StartUp::InitNames(global);
}

void BootstrapController::OnUpdate() {
  if (_systems) {
    _systems->Execute();
    _systems->Cleanup();
  }
}

void BootstrapController::OnEventSystemBlocker(GlobalEntity&, BlockerSource value) {
  stage().Get<Ui>().SetInputEnabled(value == BlockerSource::NONE);
}

std::int32_t BootstrapController::TargetFPS() {
  return Service<Settings>().GetInt(kTargetFpsSetting, kDefaultTargetFps);
}

void BootstrapController::SetTargetFPS(std::int32_t fps) {
  Service<Settings>().SetInt(kTargetFpsSetting, fps);
}

std::string BootstrapController::UserId() {
  return Service<Settings>().GetString(kUserIdSetting);
}

void BootstrapController::SetUserId(std::string id) {
  StoreAtOnce(kUserIdSetting, std::move(id));
}

std::string BootstrapController::GUID() {
  return Service<Settings>().GetString(kGuidSetting);
}

void BootstrapController::SetGUID(std::string guid) {
  StoreAtOnce(kGuidSetting, std::move(guid));
}

}  // namespace qx
