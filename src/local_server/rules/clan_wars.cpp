/*
 * Runs a war for each clan that asks, moving it on by the call's clock at the time of asking and
 * not by a timer. Current is the heart: it loads the clan's stored document, lets attacks and
 * destructions run out, ends the war and mails its rewards, begins the next one when due, and
 * saves. Advance wraps it to tell members of changes, and Info turns the result into the player's
 * view. Callers get their own copy of the group, so whatever they change must go through Save. The
 * asking clan is first in `clans`, and scoring, rewards and StrikeBack rely on that.
 */
#include "local_server/rules/clan_wars.h"

#include <algorithm>

#include "data/battle/lib_buff.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_data.h"
#include "data/meta/clan_war_rewards.h"
#include "data/meta/lib_clan.h"
#include "engine/serial/json.h"
#include "engine/time/cron.h"
#include "engine/time/date_time.h"
#include "local_server/rules/clan_war_score.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/reward_mail.h"

namespace qx::local::ClanWars {
namespace {

constexpr std::int64_t kWeek = 7 * kMillisecondsPerDay;
// Must match the start of the ids in clan_seeds.cpp, such as "seed-wardens"; a clan without it is
// never drawn as an opponent.
constexpr std::string_view kSeedPrefix = "seed-";
// A seeded member guards the airship with the first of these, each at the place of its index.
constexpr int kSeededDefenders = 2;
// A char array, so that it can be joined directly with a std::string; war 12 mails "clan-war-12".
constexpr char kRewardsMailPrefix[] = "clan-war-";
// How long an ended war is told as over, with its last standings, before the clan waits for the
// next one.
constexpr std::int64_t kEndToldMinutes = 10;
// What the members were last told of a war that is over, and of the wait after it.
constexpr int kToldEnd = 0;
// Both values lie outside the 1 and 2 that Stage returns, so one number, `toldStage`, can tell
// first stage, second stage, end and wait apart.
constexpr int kToldWait = -1;

// The schedule's next moment after `after`, else a week later.
std::int64_t NextDate(const String& expression, std::int64_t after) {
  // A schedule that doesn't parse, or that has no later moment, falls back to a week, so a war
  // still gets an end and a successor.
  const std::optional<Cron> cron = Cron::Parse(expression);
  const std::optional<DateTime> next =
      cron ? cron->NextAfter(DateTime::FromUnixMilliseconds(after)) : std::nullopt;
  return next ? next->ToUnixMilliseconds() : after + kWeek;
}

// `index` shifts the choice, so that neighbouring members differ. With 5 defenders in the library,
// member 4 gets number 4 at level 1 and number 0 at level 2, as the index wraps. The places after
// these keep a default entry, so the list has its full length.
List<Ref<ClanWarDefender>> SeededDefence(const Call& call, int index) {
  const LibraryData& library = call.library;
  List<Ref<ClanWarDefender>> places = List<Ref<ClanWarDefender>>::Empty();
  for (int place = 0; place < kClanWarDefenderPlaces; ++place) {
    auto defender = Share(ClanWarDefender{});
    if (place < kSeededDefenders && !library.defenders.empty()) {
      const auto& lib = library.defenders[(index + place) % library.defenders.count()];
      defender->id = lib->id;
      defender->level = 1 + place;
    }
    places.push_back(defender);
  }
  return places;
}

// The members without accounts guard the airship, and the owner of a seeded clan holds a buff.
Ref<WarSide> NewSide(Call& call, const std::string& clanId, std::int64_t endDate) {
  // A clan that the store doesn't hold, such as the one ClanWarScore::Enrol makes, takes part with
  // no defenders and no seeded users.
  auto side = Share(WarSide{.clanId = clanId});
  const std::optional<Clan> clan = Clans::Find(call, clanId);
  if (!clan) {
    return side;
  }
  // Counts just the members with cards, so seats of players don't shift the choice of defenders.
  int index = 0;
  for (const Ref<ClanSeat>& seat : clan->seats) {
    if (!seat->card) {
      continue;
    }
    auto user = Share(ClanWarUserInfo{.userId = seat->userId,
                                      .name = seat->card->name,
                                      .avatar = seat->card->avatar,
                                      .avatarFrame = seat->card->avatarFrame,
                                      .flag = seat->card->flag,
                                      .buffs = List<Ref<ClanWarBuff>>::Empty()});
    // The buff ends with the war, so it holds for the whole of it.
    if (seat->role == ClanRoleType::OWNER && !call.library.buffs.empty()) {
      user->buffs.push_back(
          Share(ClanWarBuff{.id = call.library.buffs[0]->id, .endDate = endDate}));
    }
    side->seededUsers.push_back(user);
    side->defenders.push_back(Share(
        ClanWarDefenderSetData{.userId = seat->userId, .defenders = SeededDefence(call, index++)}));
  }
  return side;
}

// The own clan first, then seeded clans, up to the group's size.
WarGroup Begin(Call& call, const std::string& clanId, std::int32_t warId,
               Ref<ClanWarPrevInfo> prevWar) {
  const LibClanWar& rules = Rules(call);
  WarGroup group{.warId = warId, .startDate = call.now, .prevWar = std::move(prevWar)};
  group.endDate = NextDate(rules.endCron, call.now);
  // A war of ten days enters its second stage after five.
  group.stageDate = group.startDate + (group.endDate - group.startDate) / 2;
  // The opening state is noted as already told, so that a later Advance doesn't push it as a
  // change. DuelOpen reads the end date, which must therefore be set before.
  group.toldStage = 1;
  group.toldDuelOpen = DuelOpen(call, group);
  group.clans.push_back(NewSide(call, clanId, group.endDate));
  for (const std::string& other : Clans::Ids(call)) {
    // At least two, so that there is room for an opponent whatever the game data says. With too
    // few seeded clans the group stays smaller.
    if (group.clans.count() >= std::max(rules.clansInGroup, 2)) {
      break;
    }
    if (IsSeeded(other) && other != clanId) {
      group.clans.push_back(NewSide(call, other, group.endDate));
    }
  }
  return group;
}

// MAX over an empty table yields no number, so the first war gets 1; after a highest id of 7 comes
// 8.
std::int32_t NextWarId(Call& call) {
  const std::optional<std::string> last = call.database.Value("SELECT MAX(war_id) FROM clan_wars");
  return last && !last->empty() ? std::stoi(*last) + 1 : 1;
}

// Places by points, the first the best; on equal points the earlier in the group.
List<Ref<ClanWarPrevClanInfo>> Standings(Call& call, const WarGroup& group) {
  const LibClanWar& rules = Rules(call);
  const int stage = Stage(group, group.endDate);
  std::vector<std::pair<int, Ref<WarSide>>> order;
  for (const Ref<WarSide>& side : group.clans) {
    order.emplace_back(static_cast<int>(order.size()), side);
  }
  // std::sort may swap equal elements, so the index decides ties. Points of 300, 500 and 300 give
  // the second clan place 1, the first place 2 and the third place 3.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.second->points != b.second->points ? a.second->points > b.second->points
                                                : a.first < b.first;
  });
  List<Ref<ClanWarPrevClanInfo>> standings = List<Ref<ClanWarPrevClanInfo>>::Empty();
  for (const auto& [index, side] : order) {
    const std::optional<Clan> clan = Clans::Find(call, side->clanId);
    standings.push_back(
        Share(ClanWarPrevClanInfo{.clanId = side->clanId,
                                  .name = clan ? clan->info->name : String(),
                                  .emblem = clan ? clan->info->emblem : nullptr,
                                  .points = side->points,
                                  .place = standings.count() + 1,
                                  .finished = side->points >= rules.StagePoints(stage)}));
  }
  return standings;
}

// Mails the own clan's rewards to each of its members with an account.
void End(Call& call, WarGroup& group) {
  // Current calls this only while the flag is unset and saves the group afterwards, which keeps
  // the rewards from being mailed again at the next call.
  group.ended = true;
  const int stage = Stage(group, group.endDate);
  const auto standings = Standings(call, group);
  group.results = Share(ClanWarPrevInfo{.warId = group.warId, .stage = stage, .clans = standings});
  const std::string& clanId = group.clans[0]->clanId;
  // Found in any case, as Standings lists each clan of the group, so `own` is used below without a
  // test.
  const auto own = standings.Find([&](const auto& clan) { return clan->clanId == clanId; });
  const auto rewards = ClanWarRewards(Rules(call), stage, own->place, own->finished, own->points);
  const std::optional<Clan> clan = Clans::Find(call, clanId);
  // The results are already set here, so a clan missing from the store still has its standings,
  // just no mail.
  if (!clan || rewards.empty()) {
    return;
  }
  for (const Ref<ClanSeat>& seat : clan->seats) {
    if (Account* account = call.FindAccount(seat->userId)) {
      account->inbox.push_back(
          Share(InboxItem{.id = kRewardsMailPrefix + std::to_string(group.warId),
                          .title = InEnglish("#str_clan_war_mail_title"),
                          .body = InEnglish("#str_clan_war_mail_body"),
                          .rewards = rewards,
                          .values = {std::to_string(own->place)},
                          .date = call.now,
                          .type = InboxItemType::MAILS}));
      call.Push(seat->userId, TcpPacketType::INBOX);
    }
  }
}

// An attack, a destruction and a shield that have run out.
void Expire(WarGroup& group, std::int64_t now) {
  // A date of 0 means that nothing runs. `shieldEndDate` is left alone, as StrikeBack compares it
  // with the clock.
  for (const Ref<WarSide>& side : group.clans) {
    if (side->attackedEndDate != 0 && side->attackedEndDate <= now) {
      side->attackedEndDate = 0;
      side->attackerUserId = String();
    }
    if (side->destroyedEndDate != 0 && side->destroyedEndDate <= now) {
      side->destroyedEndDate = 0;
      side->repairedMinutes = 0;
      // The defenders stand again when the destruction ends. Those beaten on an airship that never
      // fell stay beaten, as nothing else here revives them.
      for (const auto& set : side->defenders) {
        for (const auto& defender : set->defenders) {
          defender->death = false;
        }
      }
    }
  }
}

Ref<ClanWarUserInfo> UserOf(Call& call, const Account& account, const WarGroup& group) {
  return Share(ClanWarUserInfo{.userId = account.userId(),
                               .name = account.name,
                               .avatar = account.info->avatar,
                               .avatarFrame = account.info->avatarFrame,
                               .flag = account.info->flag,
                               .fuel = FuelUsed(call, account, group),
                               .buffs = ActiveBuffs(account, call.now)});
}

Ref<ClanWarClanInfo> ClanInfoOf(Call& call, const WarSide& side, const WarGroup& group,
                                const Account& asker) {
  auto info = Share(ClanWarClanInfo{
      .clanId = side.clanId,
      .points = side.points,
      .users = List<Ref<ClanWarUserInfo>>::Empty(),
      .defenders = side.defenders,
      .attackedEndDate = side.attackerUserId == asker.userId() ? 0 : side.attackedEndDate,
      .destroyedEndDate = side.destroyedEndDate,
      .shieldEndDate = side.shieldEndDate});
  const std::optional<Clan> clan = Clans::Find(call, side.clanId);
  if (!clan) {  // the cheat's clan of the player's own
    info->users.push_back(UserOf(call, asker, group));
    return info;
  }
  info->name = clan->info->name;
  info->emblem = clan->info->emblem;
  for (const Ref<ClanSeat>& seat : clan->seats) {
    // An account is asked first and gives live data; a seeded member has none and is told from the
    // copy made when the war began. A seat with neither is left out.
    if (const Account* account = call.FindAccount(seat->userId)) {
      info->users.push_back(UserOf(call, *account, group));
    } else if (const auto user = side.seededUsers.Find(
                   [&](const auto& u) { return u->userId == seat->userId; })) {
      info->users.push_back(user);
    }
  }
  return info;
}

}  // namespace

const LibClanWar& Rules(const Call& call) {
  return *call.library.clan->war;
}

// An id of 0 marks an empty place, which can neither be beaten nor keep an airship standing.
bool IsLive(const Ref<ClanWarDefender>& defender) {
  return defender && defender->id != 0 && !defender->death;
}

// Only a group's own clan has a row in `clan_war_groups`, so asking for a clan that is merely an
// opponent in it doesn't find that group.
std::optional<WarGroup> Stored(Call& call, const std::string& clanId) {
  const std::optional<std::string> state = call.database.Value(
      "SELECT w.state FROM clan_war_groups g JOIN clan_wars w ON w.war_id = g.war_id"
      " WHERE g.clan_id = ?",
      {std::string_view(clanId)});
  if (!state) {
    return std::nullopt;
  }
  return *Json::Read<WarGroup>(*state);
}

// The opponents get no row, so one seeded clan can stand in many groups at once, with separate
// points and defenders in each document.
void Save(Call& call, const WarGroup& group) {
  call.database.Run("INSERT OR REPLACE INTO clan_wars (war_id, state) VALUES (?, ?)",
                    {std::int64_t{group.warId}, Json::Write(group)});
  call.database.Run("INSERT OR REPLACE INTO clan_war_groups (clan_id, war_id) VALUES (?, ?)",
                    {std::string_view(group.clans[0]->clanId), std::int64_t{group.warId}});
}

// The order of the steps matters: a clan that asks again after weeks has its old war ended, its
// rewards mailed and a new war begun, all in one call. The new war starts now, not at the
// scheduled moment that passed.
std::optional<WarGroup> Current(Call& call, const std::string& clanId) {
  if (clanId.empty()) {
    return std::nullopt;
  }
  std::optional<WarGroup> group = Stored(call, clanId);
  if (!group) {
    group = Begin(call, clanId, NextWarId(call), nullptr);
  }
  Expire(*group, call.now);
  if (!group->ended && call.now >= group->endDate) {
    End(call, *group);
  }
  // A war that ended before its results were kept apart held them as its previous war.
  if (group->ended && !group->results && group->prevWar && group->prevWar->warId == group->warId) {
    group->results = std::exchange(group->prevWar, nullptr);
  }
  // Counted from the end of the old war. Counted from now, the next start would always lie ahead
  // and no war would ever begin.
  if (group->ended && call.now >= NextDate(Rules(call).startCron, group->endDate)) {
    // Taken before the old row goes. If that row had the highest id, the new war would otherwise
    // get the same one, and FuelUsed would take fuel of the old war for fuel of the new.
    const std::int32_t warId = NextWarId(call);
    call.database.Run("DELETE FROM clan_wars WHERE war_id = ?", {std::int64_t{group->warId}});
    group = Begin(call, clanId, warId, group->results);
  }
  Save(call, *group);
  return group;
}

void Advance(Call& call, const Account& account) {
  if (account.clanId.empty()) {
    return;
  }
  // Looks without beginning anything, so a clan that never asked for its war isn't drawn into one.
  std::optional<WarGroup> group = Stored(call, account.clanId);
  if (!group) {
    return;
  }
  // Noted before Current, which may end the war or put another in its place.
  const std::int32_t warBefore = group->warId;
  const bool endedBefore = group->ended;
  group = Current(call, account.clanId);
  const ClanWarState state = State(*group, call.now);
  // The wait is tested first, because `ended` stays true through it.
  const int stage = state == ClanWarState::NONE ? kToldWait
                    : group->ended              ? kToldEnd
                                                : Stage(*group, call.now);
  const int day = DayIndex(*group, call.now);
  const bool duelOpen = DuelOpen(call, *group);
  // What was told is saved with the group, so a change is pushed once and not to each member whose
  // call comes here later.
  if (group->warId != warBefore || group->ended != endedBefore || stage != group->toldStage ||
      day != group->toldDay || duelOpen != group->toldDuelOpen) {
    group->toldStage = stage;
    group->toldDay = day;
    group->toldDuelOpen = duelOpen;
    Save(call, *group);
    PushToClan(call, account.clanId);
  }
}

// The pointer leads into the group, which must outlive it; null when the clan isn't in the group.
WarSide* Side(WarGroup& group, std::string_view clanId) {
  const Ref<WarSide> side =
      group.clans.Find([&](const Ref<WarSide>& s) { return s->clanId == clanId; });
  return side.get();
}

// The moment `stageDate` itself already belongs to the second stage.
int Stage(const WarGroup& group, std::int64_t now) {
  return now < group.stageDate ? 1 : 2;
}

// A war that ends at 20:00 is told as END until 20:10 and as NONE from then on.
ClanWarState State(const WarGroup& group, std::int64_t now) {
  if (now < group.endDate && !group.ended) {
    return ClanWarState::WAR;
  }
  return now < group.endDate + kEndToldMinutes * kMillisecondsPerMinute ? ClanWarState::END
                                                                        : ClanWarState::NONE;
}

// Held at the end date, so the day stops changing once the war is over and Advance doesn't push a
// new day during the wait.
int DayIndex(const WarGroup& group, std::int64_t now) {
  return ClanWarScore::DayIndex(group.startDate, std::min(now, group.endDate));
}

bool DuelOpen(Call& call, const WarGroup& group) {
  return DuelOpenAt(call, group, call.now);
}

bool DuelOpenAt(Call& call, const WarGroup& group, std::int64_t at) {
  const LibClanWar& rules = Rules(call);
  // Open when the next closing comes before the next opening. With hours from 18:00 to 20:00, at
  // 19:00 the closing is an hour away and the opening is tomorrow, so duels are open; at 21:00
  // tomorrow's opening comes first, so they are closed. Equal moments count as closed.
  return State(group, at) == ClanWarState::WAR &&
         NextDate(rules.duelEndCron, at) < NextDate(rules.duelStartCron, at);
}

// Nothing resets the stored count. It simply stops applying when the war or the day differs: 3
// used on day 1 read as 0 on day 2.
int FuelUsed(Call& call, const Account& account, const WarGroup& group) {
  const Ref<ClanWarEntry>& entry = account.clanWar;
  const bool today =
      entry && entry->warId == group.warId && entry->fuelDay == DayIndex(group, call.now);
  return today ? entry->fuel : 0;
}

// A `maxFuel` of 3 and a `premiumFuel` of 2 give 5 while the premium runs, and 3 from its end date
// on.
int MaxFuel(Call& call, const Account& account) {
  const bool premium = account.clanPremium && account.clanPremium->endDate > call.now;
  return Rules(call).maxFuel + (premium ? call.library.clan->premiumFuel : 0);
}

bool HasFuel(Call& call, const Account& account, const WarGroup& group) {
  return FuelUsed(call, account, group) < MaxFuel(call, account);
}

void UseFuel(Call& call, Account& account, const WarGroup& group) {
  // Read before the entry moves to the present war and day. Afterwards yesterday's count would
  // pass for today's, and the first fight after 3 used would store 4 instead of 1.
  const int used = FuelUsed(call, account, group);
  if (!account.clanWar) {
    account.clanWar = Share(ClanWarEntry{.startDate = call.now});
  }
  account.clanWar->warId = group.warId;
  account.clanWar->fuelDay = DayIndex(group, call.now);
  account.clanWar->fuel = used + 1;
}

// A member who joined at 10:00 under a cooldown of 60 minutes may fight from 11:00. Without a seat
// in a stored clan the answer is no, unless the player is enlisted.
bool PastJoinCooldown(Call& call, const Account& account) {
  if (account.clanWar && account.clanWar->enlisted) {
    return true;
  }
  std::optional<Clan> clan = Clans::FindOf(call, account);
  const ClanSeat* seat = clan ? Clans::Seat(*clan, account.userId()) : nullptr;
  return seat &&
         seat->joinDate + Rules(call).joinCooldownMinutes * kMillisecondsPerMinute <= call.now;
}

Ref<ClanWarInfo> Info(Call& call, const Account& account, const WarGroup& group) {
  const LibClanWar& rules = Rules(call);
  const ClanWarState state = State(group, call.now);
  const int day = DayIndex(group, call.now);
  auto info = Share(ClanWarInfo{.warId = group.warId,
                                .state = state,
                                .stage = Stage(group, std::min(call.now, group.endDate)),
                                .clans = List<Ref<ClanWarClanInfo>>::Empty(),
                                .duelBattleIds = rules.duelBattleIds,
                                .dayIndex = day,
                                .prevWar = group.prevWar});
  // While the war runs, its end comes next; after it, the scheduled start, counted from the end
  // date as in Current, so both name the same moment.
  info->nextStateDate = state == ClanWarState::WAR   ? group.endDate
                        : call.now < group.startDate ? group.startDate
                                                     : NextDate(rules.startCron, group.endDate);
  // On day 2 this is three full days after the start, the moment when DayIndex moves on and the
  // used fuel stops counting.
  info->nextRefreshDate = group.startDate + (day + 1) * kMillisecondsPerDay;
  info->nextStageDate = call.now < group.stageDate ? group.stageDate : group.endDate;
  if (!rules.duelBattleIds.empty()) {
    // The battles take turns by day: with three of them, day 4 plays index 1.
    info->duelBattleIndex = day % rules.duelBattleIds.count();
  }
  const bool duelOpen = DuelOpen(call, group);
  info->duelState = duelOpen ? ClanWarDuelState::OPEN : ClanWarDuelState::CLOSED;
  info->nextDuelDate = NextDate(duelOpen ? rules.duelEndCron : rules.duelStartCron, call.now);
  for (const Ref<WarSide>& side : group.clans) {
    info->clans.push_back(ClanInfoOf(call, *side, group, account));
  }
  return info;
}

Ref<ClanWarDefenderSetData> BesiegedDefence(Call& call, const Account& attacker) {
  const Ref<ClanWarEntry>& entry = attacker.clanWar;
  if (!entry || entry->targetUserId.empty()) {
    return nullptr;
  }
  // Current drops holds that have run out, so the test of `attackerUserId` below also turns away
  // an attack that came too late.
  std::optional<WarGroup> group = Current(call, attacker.clanId);
  const WarSide* target = group ? Side(*group, entry->targetClanId) : nullptr;
  if (!target || target->attackerUserId != attacker.userId()) {
    return nullptr;
  }
  const auto stored = target->defenders.Find(
      [&](const auto& set) { return set && set->userId == entry->targetUserId; });
  if (!stored) {
    return nullptr;
  }
  // A new list, so that leaving out the beaten doesn't change the stored set. When all are beaten
  // it is empty, not null.
  auto live = Share(ClanWarDefenderSetData{.userId = stored->userId,
                                           .defenders = List<Ref<ClanWarDefender>>::Empty()});
  for (const Ref<ClanWarDefender>& defender : stored->defenders) {
    if (defender && defender->id != 0 && !defender->death) {
      live->defenders.push_back(defender);
    }
  }
  return live;
}

List<Ref<ClanWarBuff>> ActiveBuffs(const Account& account, std::int64_t now) {
  List<Ref<ClanWarBuff>> active = List<Ref<ClanWarBuff>>::Empty();
  for (const Ref<ClanWarBuff>& buff : account.clanWarBuffs) {
    if (buff && buff->endDate > now) {
      active.push_back(buff);
    }
  }
  return active;
}

bool IsSeeded(std::string_view clanId) {
  return clanId.starts_with(kSeedPrefix);
}

// Empty places stay unmarked. The group isn't saved here, which is left to the caller.
void Destroy(const LibClanWar& rules, WarSide& side, std::int64_t now) {
  for (const auto& set : side.defenders) {
    for (const auto& defender : set->defenders) {
      defender->death = defender->id != 0;
    }
  }
  side.destroyedEndDate = now + rules.repairMinutes * kMillisecondsPerMinute;
  side.repairedMinutes = 0;
  side.shieldEndDate = side.destroyedEndDate + rules.shieldRepairMinutes * kMillisecondsPerMinute;
}

void StrikeBack(Call& call, WarGroup& group, const WarSide& besieged) {
  WarSide& own = *group.clans[0];
  // An own airship that is already down or shielded is spared, so several lost sieges in a row
  // don't prolong its repair.
  if (!IsSeeded(besieged.clanId) || &own == &besieged || own.destroyedEndDate > call.now ||
      own.shieldEndDate > call.now) {
    return;
  }
  Destroy(Rules(call), own, call.now);
  Save(call, group);
  PushToClan(call, own.clanId);
}

// A clan that the store doesn't hold has no member list, so nobody is told.
void PushToClan(Call& call, const std::string& clanId) {
  if (const std::optional<Clan> clan = Clans::Find(call, clanId)) {
    Clans::PushToMembers(call, *clan, TcpPacketType::REFRESH_CLAN_WAR);
  }
}

}  // namespace qx::local::ClanWars
