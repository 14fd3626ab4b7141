// The new accounts that the machine has opened and that have not yet been played. A device token
// never seen before always opens an account, so that no program on the machine can keep a new
// player out; what bounds the store is that only play keeps an account for good. Until it has
// been played, a new account is one of its machine's openings, and past the machine's share of
// them a newcomer takes the place of one that nobody is using.
//
// Play is what a program cannot make at no cost: a battle that the server played to its end and
// paid, money paid, or a tie with a player whose own account is kept. A save, a name, looks, a
// taken gift or a purchase made with what every new player starts with keep nothing. A new
// player's first battle is the lesson, which our client begins anew at every start until the
// server has paid it, so an account given up before that holds nothing that its player has
// played, and its token opens a new one whose lesson begins anew, as after a kill in the lesson.

#pragma once

#include <optional>
#include <string>

#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local::AccountOpenings {

// How long a new account is kept from its opening, whoever uses it: long enough for our client to
// claim its push connection after its sign-in, however fast a program on the machine opens
// accounts meanwhile. After that, a push connection's claim keeps it for as long as it stands.
inline constexpr TimeSpan kJustOpened{5 * kTicksPerSecond};

// Whom the share of new accounts counts for a caller: every loopback address is the one machine,
// since loopback answers to all of 127.0.0.0/8.
std::string MachineOf(const std::string& address);

// `call.caller` has just opened `account`, which stands as it will be stored.
void Opened(Call& call, const Account& account);

// Whether `account` has been played: once it has, it is its player's for good.
bool HoldsPlay(Call& call, const Account& account);

// Before the caller's machine opens one more: while the machine stands at its share of openings
// that nobody uses (past `kJustOpened`, with no push connection's claim), the newest of them gives
// its place up, with every row of it and its ties to others, or is kept for good when it turns out
// to have been played. Openings in use stand beside the share, so the newcomer is always let in.
void MakeRoom(Call& call);

// Once `account` has been played, it is no longer one of its machine's openings.
void KeepIfPlayed(Call& call, const Account& account);

// The machine that opened `userId`'s account, while the account is one of its openings.
std::optional<std::string> OpenerOfUnplayed(Call& call, const std::string& userId);

}  // namespace qx::local::AccountOpenings
