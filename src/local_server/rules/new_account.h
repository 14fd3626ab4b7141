// What a player starts with.
#pragma once

#include "local_server/call.h"

namespace qx::local {

// Replaces everything but who the player is, their session, and their place in a clan and among
// friends, which other accounts hold too.
void StartProgress(Call& call, Account& account);

}  // namespace qx::local
