// The new accounts that the machine has opened and that it has not yet kept for good. A device
// token never seen before always opens an account, so that no program on the machine can keep a
// new player out; what bounds the store is that only play keeps an account for good, and only so
// many a machine in an hour. Until then, a new account is one of its machine's openings, and past
// the machine's share of those that nobody uses a newcomer takes the place of one of them.
//
// Play is what a program cannot make at no cost: a battle that the server played to its end and
// paid, money paid, or a tie with a player whose own account is kept. A save, a name, looks, a
// taken gift or a purchase made with what every new player starts with keep nothing. A new
// player's first battle is the lesson, which our client begins anew at every start until the
// server has paid it, so an account given up before that holds nothing that its player has
// played, and its token opens a new one whose lesson begins anew, as after a kill in the lesson.
// A battle given up at once still costs a program a room and the seconds of a battle's start, so
// the machine keeps for good only `PeerLimits::kNewAccounts` played openings in an hour; those
// played past them wait for the next hour's, those in use first, and only a program that plays
// more battles than that with new accounts, and opens as many again, can make one of them give its
// place up once its game has been gone for longer than its grace (`PushServer::kClaimGrace`).

#pragma once

#include <optional>
#include <string>

#include "engine/time/date_time.h"
#include "local_server/call.h"

namespace qx::local::AccountOpenings {

// How long a new account is kept from its opening, whoever uses it: long enough for our client to
// claim its push connection after its sign-in, which it does within a moment, also when its game
// stalls for some seconds just then, however fast a program on the machine opens accounts
// meanwhile. After that, a push connection's claim keeps it for as long as it stands, and for a
// while after a claim of its game's ends (`PushServer::UsersInUse`).
inline constexpr TimeSpan kJustOpened{15 * kTicksPerSecond};

// Whom the share of new accounts counts for a caller: every loopback address is the one machine,
// since loopback answers to all of 127.0.0.0/8.
std::string MachineOf(const std::string& address);

// `call.caller` has just opened `account`, which stands as it will be stored.
void Opened(Call& call, const Account& account);

// Whether `account` has been played: once it has, it is its player's for good.
bool HoldsPlay(Call& call, const Account& account);

// Before the caller's machine opens one more: the played openings that the hour's keeps allow are
// kept for good, those in use first, and while the machine stands at its share of openings that
// nobody uses (past `kJustOpened`, and not in use on the push channel), the newest of them that has
// not been played, or else of those that wait to be kept the one whose game has run the shortest,
// gives its place up, with every row of it and its ties to others. Openings in use stand beside the
// share, so the newcomer is always let in.
void MakeRoom(Call& call);

// Once `account` has been played, it is kept for good when its machine's keeps of the hour allow,
// and otherwise waits for them.
void KeepIfPlayed(Call& call, const Account& account);

// A push claim of `userId` that its session bore out stood for `held`: while the account is an
// opening, that adds to how long its game has run, and the claim's grace is kept with it, so that
// the opening counts as in use for as long after a restart too.
void NoteClaim(Call& call, const std::string& userId, TimeSpan held);

// The machine that opened `userId`'s account, while the account is one of its openings.
std::optional<std::string> OpenerOfUnplayed(Call& call, const std::string& userId);

// Whether `userId`'s account is an opening that has not been found played: not one kept for good,
// nor one played that waits to be.
bool IsUnplayed(Call& call, const std::string& userId);

}  // namespace qx::local::AccountOpenings
