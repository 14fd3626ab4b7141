#include "local_server/rules/account_openings.h"

#include <set>

#include "engine/crypto/crypto.h"
#include "local_server/backend.h"
#include "local_server/rest/http_server.h"

namespace qx::local::AccountOpenings {
namespace {

// What the account holds of its player's: all but the bookkeeping that a sign-in or a reading
// writes, its session, the rank that its answers told the client and the rolls of the offer slots
// that a profile load makes.
std::string HeldDigest(Account account) {
  account.sessionDigest = {};
  account.activeDate = 0;
  account.clientRank = 0;
  account.towerSlotRoll = {};
  account.secondSlotRoll = {};
  account.specialOfferRoll = {};
  return Crypto::ToHex(Crypto::Sha256(Json::Write(account)));
}

void Forget(Call& call, const std::string& userId) {
  call.database.Run("DELETE FROM account_openings WHERE user_id = ?", {userId});
}

// Every row that an account that has done nothing can have.
constexpr std::string_view kRowsOfAnAccount[] = {
    "DELETE FROM accounts WHERE user_id = ?",
    "DELETE FROM logins WHERE user_id = ?",
    "DELETE FROM answers WHERE user_id = ?",
    "DELETE FROM player_cards WHERE user_id = ?",
    "DELETE FROM league_standings WHERE user_id = ?",
    "DELETE FROM rating_standings WHERE user_id = ?",
    "DELETE FROM clan_seats WHERE user_id = ?",
    "DELETE FROM account_openings WHERE user_id = ?",
};

void GiveUp(Call& call, const std::string& userId) {
  for (const std::string_view statement : kRowsOfAnAccount) {
    call.database.Run(statement, {userId});
  }
}

// Whether the account holds what it held when it was opened.
bool HoldsNothing(Call& call, const std::string& userId, const std::string& openedDigest) {
  const auto state = call.database.Value("SELECT state FROM accounts WHERE user_id = ?", {userId});
  return state && HeldDigest(*Json::Read<Account>(*state)) == openedDigest;
}

// How long an account opened `age` ago is still kept. A clock that has gone back keeps nothing
// longer.
TimeSpan KeptFor(TimeSpan age, bool claimed) {
  if (age < TimeSpan()) {
    return {};
  }
  const TimeSpan kept = std::max(kJustOpened - age, claimed ? kUnusedAfter - age : TimeSpan());
  return std::max(kept, TimeSpan());
}

}  // namespace

std::string MachineOf(const std::string& address) {
  return address.starts_with("127.") ? std::string(kLoopback) : address;
}

void Opened(Call& call, const Account& account) {
  call.database.Run(
      "INSERT INTO account_openings (user_id, address, opened_at, state_digest)"
      " VALUES (?, ?, ?, ?)",
      {account.userId(), MachineOf(call.caller), call.now, HeldDigest(account)});
}

// The machine's openings oldest first: one that may be given up goes, and as many more as keep the
// machine past its share together with the newcomer's. Only those whose time is up, and the first
// that is still kept, are read: those that hold something of their players' are forgotten.
bool MakeRoom(Call& call) {
  const auto openings = call.database.Run(
      "SELECT user_id, state_digest, opened_at FROM account_openings WHERE address = ?"
      " ORDER BY opened_at, user_id",
      {MachineOf(call.caller)});
  const std::set<std::string> claimed = call.backend.push.ClaimedUsers();
  const std::size_t share = call.backend.accountOpenings.most();
  std::size_t standing = openings.size();
  std::size_t givenUp = 0;
  bool oneIsKept = false;
  for (const auto& opening : openings) {
    if (givenUp > 0 && standing < share) {
      break;
    }
    const std::string& userId = opening[0];
    const TimeSpan age((call.now - std::stoll(opening[2])) * kTicksPerMillisecond);
    const bool isKept = KeptFor(age, claimed.contains(userId)) > TimeSpan();
    if (isKept && oneIsKept) {
      continue;
    }
    --standing;
    if (!HoldsNothing(call, userId, opening[1])) {
      // Its player has made it theirs: it is never given up.
      Forget(call, userId);
    } else if (!isKept) {
      GiveUp(call, userId);
      ++givenUp;
    } else {
      ++standing;
      oneIsKept = true;
    }
  }
  return givenUp > 0 || oneIsKept;
}

std::optional<std::string> OpenerOfUnused(Call& call, const std::string& userId) {
  const auto opening = call.database.Run(
      "SELECT address, state_digest FROM account_openings WHERE user_id = ?", {userId});
  if (opening.empty() || !HoldsNothing(call, userId, opening[0][1])) {
    return std::nullopt;
  }
  return opening[0][0];
}

}  // namespace qx::local::AccountOpenings
