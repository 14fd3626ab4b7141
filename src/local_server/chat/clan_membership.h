// Who may read and write a clan's chat: the members of the clan store, with texts that the game's
// client could have written.
#pragma once

#include "local_server/chat/chat_server.h"

namespace qx::local {

struct Backend;

ChatAdmission ClanChatAdmission(Backend& backend);

}  // namespace qx::local
