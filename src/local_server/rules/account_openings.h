// The new accounts that each address has opened, as long as they have not been used. One that has
// done nothing since its opening holds only what every new player starts with, so when its address
// has opened its share of new accounts, a newcomer of that address takes its place rather than
// being turned away.
#pragma once

#include <string>

#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local::AccountOpenings {

// How long a new account is surely its player's whatever it does: our client claims its push
// connection and asks for its profile within a moment of signing in.
inline constexpr TimeSpan kUnusedAfter{30 * kTicksPerSecond};

// `call.caller` has just opened `account`, which stands as it will be stored.
void Opened(Call& call, const Account& account);

// The account has signed in again or asked for something: it is never given up.
void Used(Call& call, const std::string& userId);

// Removes the oldest account that `address` has opened and that is unused: opened at least
// `kUnusedAfter` ago, neither signed in nor asked anything since, stored as it was opened (no
// battle paid into it, no friend's invitation), and not claimed on the push channel. False when
// there is none.
bool GiveUpUnused(Call& call, const std::string& address);

}  // namespace qx::local::AccountOpenings
