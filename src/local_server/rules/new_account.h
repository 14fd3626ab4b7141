// What a player starts with.
#pragma once

#include "local_server/call.h"

namespace qx::local {

// Replaces everything but who the player is and their session.
void StartProgress(Call& call, Account& account);

}  // namespace qx::local
