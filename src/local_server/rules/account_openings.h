// The new accounts that the machine has opened. One that holds nothing but what every new player
// starts with is nobody's yet, so when the machine has opened its share of new accounts, a
// newcomer takes its place rather than being turned away.
#pragma once

#include <optional>
#include <string>

#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local::AccountOpenings {

// How long a push connection's claim keeps a new account that holds nothing: our client claims
// its push connection within a moment of signing in, and writes its first save within a few
// seconds. An account that nobody claims and that holds nothing is nobody's yet; the oldest of
// them goes first, so that a newcomer's own account is the last of them to go, by which time its
// client has claimed it.
inline constexpr TimeSpan kUnusedAfter{30 * kTicksPerSecond};

// Whom the bound of new accounts counts for a caller: every loopback address is the one machine,
// since loopback answers to all of 127.0.0.0/8.
std::string MachineOf(const std::string& address);

// `call.caller` has just opened `account`, which stands as it will be stored.
void Opened(Call& call, const Account& account);

// Removes the oldest account that the caller's machine has opened and that holds nothing of its
// player's: stored as it was opened (no save, battle, purchase or friend's invitation), whatever
// it has asked since and however often it has signed in, and claimed by no push connection, or
// opened at least `kUnusedAfter` ago. Such an account holds only what every new player starts
// with, so nothing is lost. False when there is none.
bool GiveUpUnused(Call& call);

// How soon an account of the caller's machine may be given up, if one may.
std::optional<TimeSpan> UnusedIn(Call& call);

}  // namespace qx::local::AccountOpenings
