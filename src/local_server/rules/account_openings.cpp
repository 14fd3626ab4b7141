#include "local_server/rules/account_openings.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/time/clock.h"
#include "local_server/backend.h"
#include "local_server/battle/battle_results.h"
#include "local_server/peer_limits.h"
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

// No longer an opening: kept for good.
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

void GiveUp(Call& call, const std::string& userId) {
  if (const Account* account = call.FindAccount(userId)) {
    UndoTies(call, *account);
    call.DropAccount(userId);
  }
  for (const std::string_view statement : kRowsOfAnAccount) {
    call.database.Run(statement, {userId});
  }
  BattleResults::ForgetPlayer(call.database, userId);
}

// The accounts whose games are running, or ran lately: those that push connections claim now, and
// the openings of the machine whose claims' grace has not passed, as this server or an earlier one
// saw them end.
std::set<std::string> InUse(Call& call, const std::string& machine) {
  std::set<std::string> users = call.backend.push.UsersInUse();
  for (const auto& row : call.database.Run(
           "SELECT user_id FROM account_openings WHERE address = ? AND in_use_until >= ?",
           {machine, call.now})) {
    users.insert(row[0]);
  }
  return users;
}

// The machine's played openings keep their places for good, those in use before the others and the
// longest played first, as far as its keeps of the hour allow: one played just now waits behind
// those played before it, and a keep spent on one that nobody uses could leave a player's own,
// whose game was closed a while ago, waiting behind a program's.
void KeepPlayed(Call& call, const std::string& machine, const std::set<std::string>& inUse) {
  std::vector<std::string> played;
  std::vector<std::string> unused;
  for (const auto& row :
       call.database.Run("SELECT user_id FROM account_openings WHERE address = ? AND played_at != 0"
                         " ORDER BY played_at, user_id",
                         {machine})) {
    (inUse.contains(row[0]) ? played : unused).push_back(row[0]);
  }
  played.insert(played.end(), unused.begin(), unused.end());
  const DateTime now = call.backend.clock.UtcNow();
  for (const std::string& userId : played) {
    if (!call.backend.accountKeeps.TryCount(machine, now)) {
      break;
    }
    Forget(call, userId);
  }
}

// Notes when the opening was found played, and keeps it for good when its turn and the hour's keeps
// allow.
void NotePlayed(Call& call, const std::string& userId, const std::string& machine) {
  call.database.Run("UPDATE account_openings SET played_at = ? WHERE user_id = ?",
                    {std::max<std::int64_t>(call.now, 1), userId});
  if (call.backend.accountKeeps.HasRoom(machine, call.backend.clock.UtcNow())) {
    KeepPlayed(call, machine, InUse(call, machine));
  }
}

struct Opening {
  std::string userId;
  std::int64_t openedAt = 0;
  std::int64_t playedAt = 0;  // 0 while not found played
};

}  // namespace

std::string MachineOf(const std::string& address) {
  return std::string(PeerLimits::MachineOf(address));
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

// The played openings first keep their places for good, as far as the machine's keeps of the hour
// allow. Then the unused give their places up, newest first, since a program that goes on opening
// accounts makes the newest: a player's own that waits for its first battle stays while any that
// came after it stands unused. Those that wait to be kept go last, the one whose game has run the
// shortest first: a program's that it played and left waits behind the player's whose game ran the
// lesson, also once the player's grace has passed.
void MakeRoom(Call& call) {
  const std::string machine = MachineOf(call.caller);
  const std::set<std::string> claimed = InUse(call, machine);
  KeepPlayed(call, machine, claimed);
  std::vector<Opening> unused;
  for (const auto& row : call.database.Run(
           "SELECT user_id, opened_at, played_at FROM account_openings WHERE address = ?"
           " ORDER BY played_at != 0, CASE WHEN played_at != 0 THEN claimed_ms ELSE 0 END,"
           " opened_at DESC, user_id DESC",
           {machine})) {
    const Opening opening{row[0], std::stoll(row[1]), std::stoll(row[2])};
    const TimeSpan age((call.now - opening.openedAt) * kTicksPerMillisecond);
    // A clock that has gone back keeps nothing longer.
    const bool justOpened = age >= TimeSpan() && age < kJustOpened;
    if (!justOpened && !claimed.contains(opening.userId)) {
      unused.push_back(opening);
    }
  }
  std::size_t standing = unused.size();
  for (const Opening& opening : unused) {
    if (standing < call.backend.newAccounts) {
      break;
    }
    // A tie may have made it played since the call that last changed it.
    const Account* account = call.FindAccount(opening.userId);
    if (opening.playedAt == 0 && account && HoldsPlay(call, *account)) {
      NotePlayed(call, opening.userId, machine);
      continue;
    }
    GiveUp(call, opening.userId);
    --standing;
  }
}

void NoteClaim(Call& call, const std::string& userId, TimeSpan held) {
  const std::int64_t until = call.now + PushServer::GraceOf(held).ticks() / kTicksPerMillisecond;
  call.database.Run(
      "UPDATE account_openings SET claimed_ms = claimed_ms + ?,"
      " in_use_until = MAX(in_use_until, ?) WHERE user_id = ?",
      {std::max<std::int64_t>(held.ticks() / kTicksPerMillisecond, 0), until, userId});
}

void KeepIfPlayed(Call& call, const Account& account) {
  const auto opening = call.database.Run(
      "SELECT address, played_at FROM account_openings WHERE user_id = ?", {account.userId()});
  if (opening.empty()) {
    return;
  }
  const std::string& machine = opening[0][0];
  if (opening[0][1] == "0") {
    if (HoldsPlay(call, account)) {
      NotePlayed(call, account.userId(), machine);
    }
  } else if (call.backend.accountKeeps.HasRoom(machine, call.backend.clock.UtcNow())) {
    // It waits, and a new hour's keeps have come.
    KeepPlayed(call, machine, InUse(call, machine));
  }
}

std::optional<std::string> OpenerOfUnplayed(Call& call, const std::string& userId) {
  const auto opening = call.database.Run(
      "SELECT address, played_at FROM account_openings WHERE user_id = ?", {userId});
  if (opening.empty() || opening[0][1] != "0") {
    return std::nullopt;
  }
  const Account* account = call.FindAccount(userId);
  if (!account || HoldsPlay(call, *account)) {
    return std::nullopt;
  }
  return opening[0][0];
}

bool IsUnplayed(Call& call, const std::string& userId) {
  return call.database
      .Value("SELECT 1 FROM account_openings WHERE user_id = ? AND played_at = 0", {userId})
      .has_value();
}

}  // namespace qx::local::AccountOpenings
