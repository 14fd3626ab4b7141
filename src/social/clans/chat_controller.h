// The client of the chat service, which carries the clan's chat.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

enum class ChatServiceMessageType : std::int32_t;
enum class ClanRoleType : std::int32_t;
struct Contexts;

class ChatController : public Behaviour {
 public:
  void Init(Contexts& contexts);
  // PENDING: connect, and subscribe to the clan's channel
  Routine Connect() { co_return; }
  // PENDING: follow the player to this clan's channel; null for none
  void ClanIdUpdate(const String& /*clanId*/) {}
  // PENDING: publish it
  void SendClanServiceMessage(ChatServiceMessageType, const String& /*name*/, const String& /*who*/,
                              ClanRoleType) {}

  String ClanChannel;
};

}  // namespace qx
