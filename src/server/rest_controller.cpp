#include "server/rest_controller.h"

#include "data/battle/library_manager.h"
#include "data/meta/lib_servers.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"
#include "server/tcp_controller.h"

namespace qx {

QX_BEHAVIOUR(RestController);
QX_BEHAVIOUR(TcpController);

void RestController::Init(Contexts& contexts) {
  contexts.network.ReplaceRestController(this);
}

// PENDING: from here on, every body

Routine RestController::InitServerConfig() {
  co_await NextFrame();
  Server = MakeRef<LibServer>();
}

Routine RestController::InitConfigs() {
  co_await NextFrame();
  Contexts::sharedInstance().global.SetLibrary(
      LibraryManager::Load(Files::Read(Service<App>().contentFolder() + "/library.json")));
}

Routine RestController::CheckSettings(bool, bool) {
  co_await NextFrame();
}

Routine RestController::PVantorAuth() {
  co_await NextFrame();
}

Routine RestController::CheckValues() {
  co_await NextFrame();
}

Routine RestController::InboxGetAsync() {
  co_await NextFrame();
}

Routine RestController::FriendsGetFriendsAsync() {
  co_await NextFrame();
}

Routine RestController::FriendsGetInvitesAsync() {
  co_await NextFrame();
}

Routine RestController::ClanGetMyClanFullInfoAsync(bool) {
  co_await NextFrame();
}

Routine RestController::ClanWarGetInfoAsync() {
  co_await NextFrame();
}

}  // namespace qx
