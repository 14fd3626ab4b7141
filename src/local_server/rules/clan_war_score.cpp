/*
 * Turns the outcome of duels and sieges into war points for the fighter's clan. Fight and Siege
 * both find the account, ask TakesPart, fetch the group through ClanWars::Current, spend a fuel
 * and finish in Score. The group they hold is a copy read from the database, so the changes to it
 * last only once it is saved, which Score does at the end. Fuel and the siege target live in the
 * account instead.
 */
#include "local_server/rules/clan_war_score.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "engine/math/scalar.h"
#include "engine/time/date_time.h"
#include "local_server/rules/clan_wars.h"

namespace qx::local::ClanWarScore {
namespace {

// Joined with the user id, this gives each clanless player a different clan. It must differ from
// the "seed-" prefix, or ClanWars::IsSeeded would take such a clan for a seeded one.
constexpr std::string_view kOwnClanPrefix = "clan-";

// Adds the points, by the day's multiplier, to the group's own clan, and tells its members.
int Score(Call& call, WarGroup& group, int points) {
  // 10 points on a day with multiplier 1.5 score 15; a negative result scores 0.
  const int scored = std::max(
      RoundToInt(points * DayMultiplier(*call.library.clan->war, group.startDate, call.now)), 0);
  // The group's own clan stands first, and the group was fetched by the fighter's clan id, so this
  // is the fighter's side. Saving comes before the push, so that members who then ask for the war
  // read the new points.
  group.clans[0]->points += scored;
  ClanWars::Save(call, group);
  ClanWars::PushToClan(call, group.clans[0]->clanId);
  return scored;
}

// Beats, in the besieged member's stored places, one live defender of the same id for each beaten
// one of the battle.
int BeatStored(ClanWarDefenderSetData& stored, const List<Ref<ClanWarDefender>>& beaten) {
  int count = 0;
  for (const Ref<ClanWarDefender>& defender : beaten) {
    if (!defender || !defender->death) {
      continue;
    }
    // A place marked dead is no longer live, so two beaten defenders with the same id need two
    // places. If the battle reports id 7 twice and one live 7 is stored, the count is 1.
    if (const auto place = stored.defenders.Find([&](const Ref<ClanWarDefender>& d) {
          return ClanWars::IsLive(d) && d->id == defender->id;
        })) {
      place->death = true;
      ++count;
    }
  }
  return count;
}

// Empty places are not live, so an airship with no defenders placed counts as beaten too.
bool AllBeaten(const WarSide& side) {
  for (const auto& set : side.defenders) {
    for (const auto& defender : set->defenders) {
      if (ClanWars::IsLive(defender)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The clan id must be set first: ClanWars::Current returns nothing for an empty one, and its
// result is used unchecked below.
void Enrol(Call& call, Account& account) {
  if (account.clanId.empty()) {
    account.clanId = std::string(kOwnClanPrefix) + account.userId();
  }
  const std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  // Replaces the whole entry, so an earlier fuel count and siege target are dropped.
  account.clanWar = Share(ClanWarEntry{.startDate = call.now, .warId = group->warId});
  account.clanWar->fuelDay = ClanWars::DayIndex(*group, call.now);
  account.clanWar->enlisted = true;
}

// Enlisting skips both the rank and the cooldown, but not the need for a clan.
bool TakesPart(Call& call, const Account& account) {
  if (account.clanId.empty()) {
    return false;
  }
  const bool enlisted = account.clanWar && account.clanWar->enlisted;
  return enlisted || (account.pvp->rank >= call.library.clan->war->fromRank &&
                      ClanWars::PastJoinCooldown(call, account));
}

int Fight(Call& call, const std::string& userId, int points, std::int64_t startDate) {
  Account* account = call.FindAccount(userId);
  if (!account || !TakesPart(call, *account)) {
    return 0;
  }
  std::optional<WarGroup> group = ClanWars::Current(call, account->clanId);
  // The duel hours are tested at the duel's start, the fuel at the present day.
  if (!ClanWars::DuelOpenAt(call, *group, startDate) ||
      !ClanWars::HasFuel(call, *account, *group)) {
    return 0;
  }
  ClanWars::UseFuel(call, *account, *group);
  return Score(call, *group, points);
}

int Siege(Call& call, const std::string& attackerId, const std::string& besiegedId,
          const List<Ref<ClanWarDefender>>& beaten) {
  Account* attacker = call.FindAccount(attackerId);
  // The account must still name this member as its target, so a battle without an accepted attack
  // scores nothing.
  if (!attacker || !attacker->clanWar || attacker->clanWar->targetUserId != besiegedId ||
      !TakesPart(call, *attacker)) {
    return 0;
  }
  ClanWarEntry& entry = *attacker->clanWar;
  std::optional<WarGroup> group = ClanWars::Current(call, attacker->clanId);
  WarSide* target = ClanWars::Side(*group, std::string(entry.targetClanId));
  // Cleared before the remaining checks, so an accepted attack counts for one battle at most, even
  // if that battle scores nothing.
  entry.targetClanId = String();
  entry.targetUserId = String();
  // ClanWars::Current has already let expired holds go, so an attacker whose time ran out no
  // longer matches here and pays no fuel.
  if (!target || target->attackerUserId != attackerId ||
      ClanWars::State(*group, call.now) != ClanWarState::WAR) {
    return 0;
  }
  target->attackedEndDate = 0;
  target->attackerUserId = String();
  const auto stored =
      target->defenders.Find([&](const auto& set) { return set->userId == besiegedId; });
  const int count = stored ? BeatStored(*stored, beaten) : 0;
  const LibClanWar& rules = *call.library.clan->war;
  // With 10 `siegePoints` and 5 `siegeBossPoints`, beating both of two live defenders gives 25,
  // beating one gives 10. The test for `count` keeps the bonus from a battle that beat nobody in a
  // set already empty of live defenders.
  int points = count * rules.siegePoints;
  if (stored && count > 0 && !stored->defenders.Find(ClanWars::IsLive)) {
    points += rules.siegeBossPoints;
  }
  if (AllBeaten(*target)) {
    // The shield is counted from the end of the destruction: with 60 and 30 minutes, the airship
    // returns after 60 and stays shielded until 90.
    target->destroyedEndDate = call.now + rules.repairMinutes * kMillisecondsPerMinute;
    target->repairedMinutes = 0;
    target->shieldEndDate =
        target->destroyedEndDate + rules.shieldRepairMinutes * kMillisecondsPerMinute;
  }
  // A siege that leaves the besieged member a live defender is lost.
  if (stored && stored->defenders.Find(ClanWars::IsLive)) {
    ClanWars::StrikeBack(call, *group, *target);
  }
  // Won or lost, the siege costs a fuel. Score is called even for 0 points, as its save also
  // stores the deaths, the dates and the released hold.
  ClanWars::UseFuel(call, *attacker, *group);
  return Score(call, *group, points);
}

// Counts full 24-hour spans from the start, not calendar days: a war begun at 18:00 reaches day 1
// at 18:00 on the next day.
int DayIndex(std::int64_t startDate, std::int64_t now) {
  return now > startDate ? static_cast<int>((now - startDate) / kMillisecondsPerDay) : 0;
}

// Days past the end of the list keep its last value: with {1, 1.5, 2}, day 5 uses index 2 and
// gives 2.
float DayMultiplier(const LibClanWar& war, std::int64_t startDate, std::int64_t now) {
  const List<float>& multipliers = war.dayMultipliers;
  return multipliers.empty()
             ? 1
             : multipliers[std::min(DayIndex(startDate, now), multipliers.count() - 1)];
}

}  // namespace qx::local::ClanWarScore
