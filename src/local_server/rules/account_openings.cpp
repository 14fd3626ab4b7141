#include "local_server/rules/account_openings.h"

#include <set>

#include "engine/crypto/crypto.h"
#include "local_server/backend.h"

namespace qx::local::AccountOpenings {
namespace {

// The most openings of an address that one newcomer looks at: those that push claims keep are
// passed over.
constexpr std::int64_t kLookedAt = 2 * static_cast<std::int64_t>(PeerLimits::kAccountsPerAddress);

std::string Digest(const std::string& state) {
  return Crypto::ToHex(Crypto::Sha256(state));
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

}  // namespace

void Opened(Call& call, const Account& account) {
  call.database.Run(
      "INSERT INTO account_openings (user_id, address, opened_at, state_digest)"
      " VALUES (?, ?, ?, ?)",
      {account.userId(), call.caller, call.now, Digest(Json::Write(account))});
}

void Used(Call& call, const std::string& userId) {
  call.database.Run("DELETE FROM account_openings WHERE user_id = ?", {userId});
}

bool GiveUpUnused(Call& call, const std::string& address) {
  const std::int64_t openedBefore = call.now - kUnusedAfter.ticks() / kTicksPerMillisecond;
  const auto openings = call.database.Run(
      "SELECT user_id, state_digest FROM account_openings WHERE address = ? AND opened_at <= ?"
      " ORDER BY opened_at, user_id LIMIT ?",
      {address, openedBefore, kLookedAt});
  const std::set<std::string> claimed = call.backend.push.ClaimedUsers();
  for (const auto& opening : openings) {
    const std::string& userId = opening[0];
    const auto state =
        call.database.Value("SELECT state FROM accounts WHERE user_id = ?", {userId});
    if (!state || Digest(*state) != opening[1]) {
      Used(call, userId);
      continue;
    }
    if (claimed.contains(userId)) {
      continue;
    }
    for (const std::string_view statement : kRowsOfAnAccount) {
      call.database.Run(statement, {userId});
    }
    return true;
  }
  return false;
}

}  // namespace qx::local::AccountOpenings
