#include "social/clans/chat_controller.h"

#include "ecs/contexts.h"

namespace qx {

QX_BEHAVIOUR(ChatController);

void ChatController::Init(Contexts& contexts) {
  // PENDING: the empty clan channel and chat data, and the chat client
  contexts.network.ReplaceChatController(this);
}

}  // namespace qx
