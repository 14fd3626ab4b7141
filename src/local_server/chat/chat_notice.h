// A clan's notice of the server's own, such as a member's joining, for the chat service to put on
// the clan's channel. Clients' notices are not taken: what one says of a clan is its own word.
#pragma once

#include <string>

namespace qx::local {

struct ChatNotice {
  std::string clanId;
  // The member who acted, whose text it is on the channel.
  std::string senderId;
  std::string text;
};

}  // namespace qx::local
