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

class RestTransport {};
RestController::RestController() = default;
RestController::~RestController() = default;
void RestController::OnCreate() {}
List<Ref<HttpTransfer>> RestController::Requests() const {
  return {};
}
void RestController::ResetProgress(Action done) {
  done();
}
void RestController::BoardsSetCurrent(int, Action) {}
void RestController::PromoWobbetReward(Answer<PromoWobbetRewardRes>) {}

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

Routine RestController::PVantorAuth(bool, String) {
  co_await NextFrame();
}

Routine RestController::CheckValues(Action) {
  co_await NextFrame();
}

Routine RestController::InboxGetAsync(Action) {
  co_await NextFrame();
}

Routine RestController::FriendsGetFriendsAsync(Action) {
  co_await NextFrame();
}

Routine RestController::FriendsGetInvitesAsync(Action) {
  co_await NextFrame();
}

Routine RestController::ClanGetMyClanFullInfoAsync(bool, Action) {
  co_await NextFrame();
}

Routine RestController::ClanWarGetInfoAsync(Action) {
  co_await NextFrame();
}

}  // namespace qx
