// The new accounts that the machine has opened. One that holds nothing but what every new player
// starts with is nobody's yet, so when the machine has opened its share of new accounts, a
// newcomer takes its place rather than being turned away; and since a program makes such accounts
// at no cost, whatever is bounded for each player is bounded for all of them together.
#pragma once

#include <optional>
#include <string>

#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local::AccountOpenings {

// How long a new account that holds nothing is kept from its opening, claimed or not: long enough
// for our client to claim its push connection after its sign-in, however fast a program on the
// machine opens accounts meanwhile.
inline constexpr TimeSpan kJustOpened{5 * kTicksPerSecond};
// How long a push connection's claim keeps a new account that holds nothing: our client claims
// its push connection within a moment of signing in, and writes its first save within a few
// seconds. An account that nobody claims and that holds nothing is nobody's yet once it is past
// `kJustOpened`; the oldest of them goes first.
inline constexpr TimeSpan kUnusedAfter{30 * kTicksPerSecond};

// Whom the bound of new accounts counts for a caller: every loopback address is the one machine,
// since loopback answers to all of 127.0.0.0/8.
std::string MachineOf(const std::string& address);

// `call.caller` has just opened `account`, which stands as it will be stored.
void Opened(Call& call, const Account& account);

// Makes room for one more new account of the caller's machine, past its share. The oldest account
// that the machine has opened and that holds nothing of its player's gives its place up: stored as
// it was opened (no save, battle, purchase or friend's invitation), whatever it has asked since and
// however often it has signed in, and past `kJustOpened`, or `kUnusedAfter` while a push connection
// claims it. Such an account holds only what every new player starts with, so nothing is lost.
// While only such accounts that are still kept stand in the way, the newcomer is let in beside
// them, and those past the share give their places up as soon as they may. False when the
// machine's accounts all hold something of their players'.
bool MakeRoom(Call& call);

// The machine that opened `userId`'s account, while the account holds nothing of its player's.
std::optional<std::string> OpenerOfUnused(Call& call, const std::string& userId);

}  // namespace qx::local::AccountOpenings
