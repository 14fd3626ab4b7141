/*
 * Keeps each clan in the database as one JSON document with listing tables derived from it, and
 * moves players in and out of clans. `Find` and `FindOf` hand out a copy parsed from the document;
 * `Join` and `Leave` change that copy and the account, and the change to the clan lasts only once
 * `Save` writes the document and renews its listing rows. Searches are answered in SQL from the
 * listing, without parsing documents. A seat with a card stands for a seeded member; any other
 * seat is a player's, whose details are read from the account when shown and who alone is sent
 * pushes.
 */
#include "local_server/rules/clans.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_rules.h"
#include "engine/serial/json.h"
#include "engine/text/text.h"
#include "engine/text/utf8.h"
#include "engine/time/date_time.h"
#include "local_server/backend.h"

namespace qx::local::Clans {
namespace {

constexpr std::int64_t kJustLeftMilliseconds = kMillisecondsPerMinute;

// The form in which names are compared: " Wolves " and "wolves" give the same key. `Save` stores
// it and `NameTaken` looks it up, so both must go through here.
std::string NameKey(std::string_view name) {
  return Text::ToLower(Text::Trim(name));
}

// The result is dereferenced unchecked, so the text must be a document as `Save` writes it.
Clan Read(const std::string& state) {
  return *Json::Read<Clan>(state);
}

// How a clan's languages are listed: each between commas, so that one is found by its mark.
std::string LanguageMark(std::int32_t language) {
  return fmt::format(",{},", language);
}

// Languages 1 and 12 give ",1,12,", in which the mark ",2," is not found though a 2 is there. The
// leading comma gives the first language its mark too; a clan without languages keeps a lone
// comma.
std::string LanguagesOf(const Clan& clan) {
  std::string listed = ",";
  for (const std::int32_t language : clan.info->languages) {
    listed += fmt::format("{},", language);
  }
  return listed;
}

// The listing of a clan and the rank points of each member: a seeded member's from its card, a
// player's from the account, which `KeepPoints` follows from then on.
void KeepListing(Call& call, const Clan& clan) {
  call.database.Run(
      "INSERT OR REPLACE INTO clan_listing (clan_id, members, min_points, languages)"
      " VALUES (?, ?, ?, ?)",
      {clan.clanId(), std::int64_t{clan.seats.count()}, std::int64_t{clan.info->minPoints},
       LanguagesOf(clan)});
  // All the clan's rows go first, so that a member who has left does not stay in the listing and
  // its sum of points.
  call.database.Run("DELETE FROM clan_seats WHERE clan_id = ?", {clan.clanId()});
  for (const Ref<ClanSeat>& seat : clan.seats) {
    const Account* account = seat->card ? nullptr : call.FindAccount(seat->userId);
    // A seat with neither card nor account gets no row, so it adds nothing to the clan's points in
    // a search.
    if (seat->card || account) {
      call.database.Run(
          "INSERT OR REPLACE INTO clan_seats (user_id, clan_id, points) VALUES (?, ?, ?)",
          {seat->userId, clan.clanId(),
           std::int64_t{seat->card ? seat->card->pvpRankPoints : account->pvp->points}});
    }
  }
}

// The player's card as the account holds it now.
Ref<ClanMember> CardOf(Call& call, const ClanSeat& seat, const std::set<std::string>& online) {
  if (seat.card) {
    auto card = Share(*seat.card);
    // The seat decides the id, role and join date, whatever the card says of them; the rest,
    // presence included, stays as the card has it.
    card->userId = seat.userId;
    card->role = seat.role;
    card->joinDate = seat.joinDate;
    return card;
  }
  const Account* account = call.FindAccount(seat.userId);
  if (!account) {
    return nullptr;
  }
  return Share(ClanMember{.userId = seat.userId,
                          .role = seat.role,
                          .name = account->name,
                          .avatar = account->info->avatar,
                          .avatarFrame = account->info->avatarFrame,
                          .flag = account->info->flag,
                          .activeDate = account->activeDate,
                          .pvpRank = account->pvp->rank,
                          .pvpRankPoints = account->pvp->points,
                          .online = online.contains(seat.userId),
                          .premium = account->clanPremium->endDate > call.now,
                          .joinDate = seat.joinDate});
}

// The seat with the highest role value, and among equals the one that joined first; so the numeric
// order of `ClanRoleType` matters here. Null only for a clan without seats, which `Leave` rules
// out before it calls.
ClanSeat* Successor(Clan& clan) {
  ClanSeat* best = nullptr;
  for (const Ref<ClanSeat>& seat : clan.seats) {
    if (!best || seat->role > best->role ||
        (seat->role == best->role && seat->joinDate < best->joinDate)) {
      best = seat.get();
    }
  }
  return best;
}

void WithdrawRequests(Call& call, Account& account, const std::string& exceptClanId) {
  for (const String& clanId : account.clanRequests) {
    // The caller holds its own copy of this clan, from which `Join` has already removed the
    // request.
    if (clanId == exceptClanId) {
      continue;
    }
    // A clan that is gone, or no longer holds the request, is neither saved nor told.
    if (std::optional<Clan> other = Find(call, clanId);
        other && other->requests.Remove(account.userId())) {
      Save(call, *other);
      PushToMembers(call, *other, TcpPacketType::REFRESH_CLAN);
    }
  }
  account.clanRequests.clear();
}

}  // namespace

std::optional<Clan> Find(Call& call, const std::string& clanId) {
  const std::optional<std::string> state =
      call.database.Value("SELECT state FROM clans WHERE clan_id = ?", {clanId});
  if (!state) {
    return std::nullopt;
  }
  return Read(*state);
}

// The account's `clanId` alone is not enough: the clan must also seat the player, so an id left
// over from a clan that is gone or has dropped the player counts as no clan.
std::optional<Clan> FindOf(Call& call, const Account& account) {
  if (account.clanId.empty()) {
    return std::nullopt;
  }
  std::optional<Clan> clan = Find(call, account.clanId);
  if (clan && !Seat(*clan, account.userId())) {
    return std::nullopt;
  }
  return clan;
}

// `REPLACE` deletes the old row and inserts a new one, so a clan saved again can get a new rowid,
// the order in which `Open` and `Ids` list clans.
void Save(Call& call, const Clan& clan) {
  call.database.Run("INSERT OR REPLACE INTO clans (clan_id, name_key, state) VALUES (?, ?, ?)",
                    {clan.clanId(), NameKey(clan.info->name), Json::Write(clan)});
  KeepListing(call, clan);
}

// Clears the listing with the document, since `FillListing` compares their numbers of rows.
// Accounts that name the clan are not touched.
void Erase(Call& call, const std::string& clanId) {
  call.database.Run("DELETE FROM clans WHERE clan_id = ?", {clanId});
  call.database.Run("DELETE FROM clan_listing WHERE clan_id = ?", {clanId});
  call.database.Run("DELETE FROM clan_seats WHERE clan_id = ?", {clanId});
}

// `minPoints` is held against the sum of the members' points, not against the points the clan asks
// of newcomers. The language only sorts: with equal points a clan that speaks it comes first, but
// one that does not is still found. The id as last sort key keeps the order stable.
std::vector<Listed> Search(Call& call, const std::string& text, std::int32_t minMembers,
                           std::int32_t minPoints, std::int32_t language, int limit) {
  std::vector<Listed> found;
  for (const Database::Row& row : call.database.Run(
           "SELECT c.clan_id, instr(l.languages, ?) > 0 AS speaks,"
           " (SELECT COALESCE(SUM(points), 0) FROM clan_seats s WHERE s.clan_id = c.clan_id)"
           " AS points FROM clans c JOIN clan_listing l ON l.clan_id = c.clan_id"
           " WHERE instr(c.name_key, ?) > 0 AND l.members >= ? AND points >= ?"
           " ORDER BY speaks DESC, points DESC, c.clan_id LIMIT ?",
           {LanguageMark(language), text, std::int64_t{minMembers}, std::int64_t{minPoints},
            std::int64_t{limit}})) {
    found.push_back({row[0], row[1] == "1"});
  }
  return found;
}

// The limits mirror `IsFull`: with 50 seats allowed, a clan of 49 is listed and one of 50 is not.
// Points equal to the minimum are enough. The language excludes no clan and is only reported in
// `speaks`.
std::vector<Listed> Open(Call& call, std::int32_t points, std::int32_t language) {
  std::vector<Listed> open;
  for (const Database::Row& row : call.database.Run(
           "SELECT l.clan_id, instr(l.languages, ?) > 0 FROM clan_listing l JOIN clans c"
           " ON c.clan_id = l.clan_id WHERE l.members < ? AND l.min_points <= ? ORDER BY c.rowid",
           {LanguageMark(language), std::int64_t{call.library.clan->maxPlayers},
            std::int64_t{points}})) {
    open.push_back({row[0], row[1] == "1"});
  }
  return open;
}

std::vector<std::string> Ids(Call& call) {
  std::vector<std::string> ids;
  for (const Database::Row& row : call.database.Run("SELECT clan_id FROM clans ORDER BY rowid")) {
    ids.push_back(row[0]);
  }
  return ids;
}

std::optional<std::string> ClanIdOf(Call& call, const std::string& userId) {
  return call.database.Value("SELECT clan_id FROM clan_seats WHERE user_id = ?", {userId});
}

// Only updates, so an account without a seat in the listing changes nothing.
void KeepPoints(Database& database, const Account& account) {
  database.Run("UPDATE clan_seats SET points = ? WHERE user_id = ?",
               {std::int64_t{account.pvp->points}, account.userId()});
}

void FillListing(Call& call) {
  const auto count = [&](std::string_view table) {
    // A placeholder cannot stand for a table's name, so it is formatted in; only the literals
    // below are passed.
    return call.database.Value(fmt::format("SELECT COUNT(*) FROM {}", table));
  };
  // Only the numbers of rows are compared, which costs no parsing; equal numbers count as a
  // complete listing.
  if (count("clans") == count("clan_listing")) {
    return;
  }
  call.database.Run("DELETE FROM clan_listing");
  call.database.Run("DELETE FROM clan_seats");
  for (const Database::Row& row : call.database.Run("SELECT state FROM clans")) {
    KeepListing(call, Read(row[0]));
  }
}

bool IsMember(Call& call, const std::string& clanId, const std::string& userId) {
  std::optional<Clan> clan = Find(call, clanId);
  return clan && Seat(*clan, userId);
}

// The limit is inclusive: exactly 60,000 milliseconds after leaving still counts. The account
// remembers one left clan, so only the latest departure can match.
bool HasJustLeft(Call& call, const std::string& clanId, const std::string& userId) {
  const Account* account = call.FindAccount(userId);
  return account && account->leftClanId == clanId &&
         call.now - account->leftClanDate <= kJustLeftMilliseconds;
}

bool NameFits(const LibClan& rules, std::string_view name) {
  for (std::string_view rest = name; !rest.empty();) {
    const char32_t code = Utf8::Take(rest);
    // Refuses the control characters below the space, the delete character, and the mark that
    // stands for bytes that form no character.
    if (code < 0x20 || code == 0x7f || code == Utf8::kReplacement) {
      return false;
    }
  }
  return ClanRules::IsLongEnough(name) && Utf8::Length(name) <= rules.maxLengthClanName;
}

// Unlike a name, a description may hold control characters such as line breaks, and may be empty.
// Exactly 120 characters still fit.
bool DescriptionFits(std::string_view description) {
  for (std::string_view rest = description; !rest.empty();) {
    if (Utf8::Take(rest) == Utf8::kReplacement) {
      return false;
    }
  }
  return Utf8::Length(description) <= kLongestDescription;
}

// `exceptClanId` lets a clan keep its own name, or change just the case of its letters.
bool NameTaken(Call& call, std::string_view name, const std::string& exceptClanId) {
  return call.database
      .Value("SELECT clan_id FROM clans WHERE name_key = ? AND clan_id != ?",
             {NameKey(name), exceptClanId})
      .has_value();
}

// Null when the user has no seat. The pointer is into the clan passed in, so a change through it
// reaches that copy, and it must not be used after the seat is removed or the clan is gone.
ClanSeat* Seat(Clan& clan, const std::string& userId) {
  const Ref<ClanSeat> seat =
      clan.seats.Find([&](const Ref<ClanSeat>& each) { return each->userId == userId; });
  return seat.get();
}

int Count(const Clan& clan, ClanRoleType role) {
  return static_cast<int>(std::ranges::count_if(
      clan.seats, [&](const Ref<ClanSeat>& seat) { return seat->role == role; }));
}

bool IsFull(Call& call, const Clan& clan) {
  return clan.seats.count() >= call.library.clan->maxPlayers;
}

Ref<ClanInfo> Info(Call& call, const Clan& clan) {
  auto info = Share(*clan.info);
  // All seats count as members, but only those with a card or an account add points: seats of 100
  // and 200 points and one whose account is missing give 3 members and 300 points.
  info->members = clan.seats.count();
  info->pvpPoints = 0;
  const std::set<std::string> online = call.backend.push.OnlineUsers();
  for (const Ref<ClanSeat>& seat : clan.seats) {
    if (const Ref<ClanMember> card = CardOf(call, *seat, online)) {
      info->pvpPoints += card->pvpRankPoints;
    }
  }
  return info;
}

Ref<ClanFullInfo> FullInfo(Call& call, Clan& clan, const std::string& readerId) {
  auto full = Share(ClanFullInfo{.info = Info(call, clan),
                                 .members = List<Ref<ClanMember>>::Empty(),
                                 .requests = List<Ref<ClanRequest>>::Empty()});
  const std::set<std::string> online = call.backend.push.OnlineUsers();
  for (const Ref<ClanSeat>& seat : clan.seats) {
    if (Ref<ClanMember> card = CardOf(call, *seat, online)) {
      full->members.push_back(std::move(card));
    }
  }
  const ClanSeat* reader = Seat(clan, readerId);
  // A reader without a seat is treated like a member whose role may not answer requests.
  if (!reader || !ClanRules::AnswersRequests(reader->role)) {
    return full;
  }
  for (const String& userId : clan.requests) {
    if (const Account* account = call.FindAccount(userId)) {
      full->requests.push_back(Share(ClanRequest{.userId = userId,
                                                 .name = account->name,
                                                 .avatar = account->info->avatar,
                                                 .avatarFrame = account->info->avatarFrame,
                                                 .flag = account->info->flag,
                                                 .activeDate = account->activeDate,
                                                 .pvpRank = account->pvp->rank,
                                                 .pvpRankPoints = account->pvp->points}));
    }
  }
  return full;
}

// Changes only memory: the caller saves the clan afterwards. Neither free room, an earlier seat
// nor the player's waiting time is looked at here, so the caller settles these first.
void Join(Call& call, Clan& clan, Account& account, ClanRoleType role) {
  clan.requests.Remove(account.userId());
  clan.seats.push_back(
      Share(ClanSeat{.userId = account.userId(), .role = role, .joinDate = call.now}));
  account.clanId = clan.clanId();
  WithdrawRequests(call, account, clan.clanId());
}

// After true the caller still has to save the clan. After false it is already erased, and saving
// it would bring it back.
bool Leave(Call& call, Clan& clan, const std::string& userId) {
  clan.seats.RemoveAll([&](const Ref<ClanSeat>& seat) { return seat->userId == userId; });
  // Otherwise the ownership would stay reserved for someone who is gone, and no successor would be
  // named below.
  if (clan.steppedDownOwner == userId) {
    clan.steppedDownOwner = {};
  }
  // Seeded members have no account, and an account that already names another clan is left alone.
  if (Account* account = call.FindAccount(userId); account && account->clanId == clan.clanId()) {
    account->clanId = {};
    account->leftClanId = clan.clanId();
    account->leftClanDate = call.now;
    account->clanJoinWait = call.now + call.library.clan->joinCooldownHours * kMillisecondsPerHour;
  }
  if (clan.seats.empty()) {
    Erase(call, clan.clanId());
    return false;
  }
  // While a stepped-down owner is noted, a hand-over is under way: if another member leaves then,
  // no successor is chosen, and `FinishHandOver` can still give the role back.
  if (Count(clan, ClanRoleType::OWNER) == 0 && clan.steppedDownOwner.empty()) {
    Successor(clan)->role = ClanRoleType::OWNER;
  }
  return true;
}

void FinishHandOver(Call& call, const Account& account) {
  std::optional<Clan> clan = FindOf(call, account);
  if (!clan || clan->steppedDownOwner != account.userId()) {
    return;
  }
  // The note is cleared even when the clan has an owner by now; the role is given back only if
  // nobody holds it.
  clan->steppedDownOwner = {};
  if (Count(*clan, ClanRoleType::OWNER) == 0) {
    Seat(*clan, account.userId())->role = ClanRoleType::OWNER;
  }
  // Stored before the push, so that a client that reads the clan anew on the push finds the new
  // owner.
  Save(call, *clan);
  PushToMembers(call, *clan, TcpPacketType::REFRESH_CLAN);
}

void PushToMembers(Call& call, const Clan& clan, TcpPacketType type) {
  for (const Ref<ClanSeat>& seat : clan.seats) {
    if (!seat->card) {
      call.Push(seat->userId, type);
    }
  }
}

void TellPresence(Call& call, const std::string& userId, bool online) {
  Account* account = call.FindAccount(userId);
  if (!account) {
    return;
  }
  // Set before the clan is looked up, so that players without a clan get their date as well.
  account->activeDate = call.now;
  const std::optional<Clan> clan = FindOf(call, *account);
  if (!clan) {
    return;
  }
  for (const Ref<ClanSeat>& seat : clan->seats) {
    if (!seat->card && seat->userId != userId) {
      call.Push(seat->userId, online ? TcpPacketType::ONLINE : TcpPacketType::OFFLINE,
                TcpOnline{.memberId = userId});
    }
  }
}

}  // namespace qx::local::Clans
