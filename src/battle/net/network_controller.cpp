#include "battle/net/network_controller.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "server/tcp_controller.h"

namespace qx {

QX_BEHAVIOUR(NetworkController);

void NetworkController::Init(Contexts& contexts) {
  // PENDING: the network state and the connection settings
  contexts.network.ReplaceNetworkController(this);
}

void NetworkController::WrongSession(std::string_view text) {
  if (std::exchange(_sessionLost, true)) {
    return;
  }
  ForceDisconnect();
  BootstrapController::Instance().tcpController->ForceDisconnect();
  SharedUI().networkError->Init([] { Service<App>().Quit(); }, "str_wrong_session_header", text,
                                "str_quit");
}

}  // namespace qx
