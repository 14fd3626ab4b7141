#include "local_server/rules/account_openings.h"

#include <set>

#include "engine/crypto/crypto.h"
#include "local_server/backend.h"
#include "local_server/rest/http_server.h"

namespace qx::local::AccountOpenings {
namespace {

// The most openings of the machine that one newcomer looks at.
constexpr std::int64_t kLookedAt = 2 * static_cast<std::int64_t>(PeerLimits::kNewAccountsPerHour);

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

// The openings of the machine that hold nothing of their players', oldest first, each with how
// long it is still kept; those that hold something are forgotten.
std::vector<std::pair<std::string, TimeSpan>> Unused(Call& call) {
  const auto openings = call.database.Run(
      "SELECT user_id, state_digest, opened_at FROM account_openings WHERE address = ?"
      " ORDER BY opened_at, user_id LIMIT ?",
      {MachineOf(call.caller), kLookedAt});
  const std::set<std::string> claimed = call.backend.push.ClaimedUsers();
  std::vector<std::pair<std::string, TimeSpan>> unused;
  for (const auto& opening : openings) {
    const std::string& userId = opening[0];
    const auto state =
        call.database.Value("SELECT state FROM accounts WHERE user_id = ?", {userId});
    if (!state || HeldDigest(*Json::Read<Account>(*state)) != opening[1]) {
      // Its player has made it theirs: it is never given up.
      Forget(call, userId);
      continue;
    }
    const TimeSpan age((call.now - std::stoll(opening[2])) * kTicksPerMillisecond);
    const TimeSpan kept = claimed.contains(userId) ? kUnusedAfter - age : TimeSpan();
    unused.emplace_back(userId, std::max(kept, TimeSpan()));
  }
  return unused;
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

bool GiveUpUnused(Call& call) {
  for (const auto& [userId, kept] : Unused(call)) {
    if (kept > TimeSpan()) {
      continue;
    }
    for (const std::string_view statement : kRowsOfAnAccount) {
      call.database.Run(statement, {userId});
    }
    return true;
  }
  return false;
}

std::optional<TimeSpan> UnusedIn(Call& call) {
  std::optional<TimeSpan> soonest;
  for (const auto& [userId, kept] : Unused(call)) {
    soonest = soonest ? std::min(*soonest, kept) : kept;
  }
  return soonest;
}

}  // namespace qx::local::AccountOpenings
