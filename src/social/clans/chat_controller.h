// The client of the chat service, which carries the clan's chat.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;

class ChatController : public Behaviour {
 public:
  void Init(Contexts& contexts);
  // PENDING: connect, and subscribe to the clan's channel
  Routine Connect() { co_return; }
};

}  // namespace qx
