#include "battle/net/network_controller.h"

#include "ecs/contexts.h"

namespace qx {

QX_BEHAVIOUR(NetworkController);

void NetworkController::Init(Contexts& contexts) {
  // PENDING: the network state and the connection settings
  contexts.network.ReplaceNetworkController(this);
}

}  // namespace qx
