#include "local_server/rules/account_openings.h"

#include <algorithm>
#include <set>
#include <vector>

#include "local_server/backend.h"
#include "local_server/rest/http_server.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/friends.h"

namespace qx::local::AccountOpenings {
namespace {

bool IsOpening(Call& call, const std::string& userId) {
  return call.database.Value("SELECT 1 FROM account_openings WHERE user_id = ?", {userId})
      .has_value();
}

// A player's own account, kept for good: one that exists and is no opening.
bool IsKept(Call& call, const std::string& userId) {
  return call.database.Value("SELECT 1 FROM accounts WHERE user_id = ?", {userId}).has_value() &&
         !IsOpening(call, userId);
}

void Forget(Call& call, const std::string& userId) {
  call.database.Run("DELETE FROM account_openings WHERE user_id = ?", {userId});
}

// Every row that an account can have before it has been played.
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

// What others hold of the account: its friends' and invitations' lists, its seat in a clan and
// the clans that it asked to join. Each is undone as the player would undo it.
void UndoTies(Call& call, const Account& account) {
  const std::string& userId = account.userId();
  std::set<std::string> others(account.friends.begin(), account.friends.end());
  others.insert(account.friendInvites.begin(), account.friendInvites.end());
  others.insert(account.friendRequests.begin(), account.friendRequests.end());
  for (const std::string& otherId : others) {
    if (Account* other = call.FindAccount(otherId)) {
      other->friends.RemoveAll([&](const String& id) { return id == userId; });
      other->friendInvites.RemoveAll([&](const String& id) { return id == userId; });
      other->friendRequests.RemoveAll([&](const String& id) { return id == userId; });
    }
  }
  if (std::optional<Clan> clan = Clans::FindOf(call, account)) {
    if (Clans::Leave(call, *clan, userId)) {
      Clans::Save(call, *clan);
      Clans::PushToMembers(call, *clan, TcpPacketType::REFRESH_CLAN);
    }
  }
  for (const std::string& clanId : account.clanRequests) {
    if (std::optional<Clan> clan = Clans::Find(call, clanId)) {
      clan->requests.RemoveAll([&](const String& id) { return id == userId; });
      Clans::Save(call, *clan);
    }
  }
}

// Gives the opening up, or keeps it for good when it turns out to have been played. False when
// its account is kept.
bool GiveUp(Call& call, const std::string& userId) {
  Account* account = call.FindAccount(userId);
  if (account && HoldsPlay(call, *account)) {
    Forget(call, userId);
    return false;
  }
  if (account) {
    UndoTies(call, *account);
    call.DropAccount(userId);
  }
  for (const std::string_view statement : kRowsOfAnAccount) {
    call.database.Run(statement, {userId});
  }
  return true;
}

}  // namespace

std::string MachineOf(const std::string& address) {
  return address.starts_with("127.") ? std::string(kLoopback) : address;
}

void Opened(Call& call, const Account& account) {
  // The last column is what earlier servers compared an opening's state with; play is told from
  // the account itself now.
  call.database.Run(
      "INSERT INTO account_openings (user_id, address, opened_at, state_digest)"
      " VALUES (?, ?, ?, '')",
      {account.userId(), MachineOf(call.caller), call.now});
}

bool HoldsPlay(Call& call, const Account& account) {
  const bool battled = (account.pvp && account.pvp->wins + account.pvp->defeats > 0) ||
                       account.coopBattles > 0 || (account.coop && account.coop->battleCount > 0);
  const bool paid =
      !account.crystalPacksBought.empty() || !account.paidOffers.empty() ||
      call.database
          .Value("SELECT 1 FROM store_receipts WHERE user_id = ? LIMIT 1", {account.userId()})
          .has_value();
  if (battled || paid) {
    return true;
  }
  if (std::ranges::any_of(account.friends,
                          [&](const String& friendId) { return IsKept(call, friendId); })) {
    return true;
  }
  const std::optional<Clan> clan = Clans::FindOf(call, account);
  return clan && std::ranges::any_of(clan->seats, [&](const Ref<ClanSeat>& seat) {
           return !seat->card && seat->userId != account.userId() && IsKept(call, seat->userId);
         });
}

// Newest first, since a program that goes on opening accounts makes the newest: a player's own
// that waits for its first battle stays while any that came after it stands unused.
void MakeRoom(Call& call) {
  const auto openings = call.database.Run(
      "SELECT user_id, opened_at FROM account_openings WHERE address = ?"
      " ORDER BY opened_at DESC, user_id DESC",
      {MachineOf(call.caller)});
  const std::set<std::string> claimed = call.backend.push.ClaimedUsers();
  std::vector<std::string> unused;
  for (const auto& opening : openings) {
    const TimeSpan age((call.now - std::stoll(opening[1])) * kTicksPerMillisecond);
    // A clock that has gone back keeps nothing longer.
    const bool justOpened = age >= TimeSpan() && age < kJustOpened;
    if (!justOpened && !claimed.contains(opening[0])) {
      unused.push_back(opening[0]);
    }
  }
  std::size_t standing = unused.size();
  for (const std::string& userId : unused) {
    if (standing < call.backend.newAccounts) {
      break;
    }
    GiveUp(call, userId);
    --standing;
  }
}

void KeepIfPlayed(Call& call, const Account& account) {
  if (IsOpening(call, account.userId()) && HoldsPlay(call, account)) {
    Forget(call, account.userId());
  }
}

std::optional<std::string> OpenerOfUnplayed(Call& call, const std::string& userId) {
  const auto opening =
      call.database.Run("SELECT address FROM account_openings WHERE user_id = ?", {userId});
  const Account* account = opening.empty() ? nullptr : call.FindAccount(userId);
  if (!account || HoldsPlay(call, *account)) {
    return std::nullopt;
  }
  return opening[0][0];
}

}  // namespace qx::local::AccountOpenings
