/*
 * Answers the clan war requests: showing the war, placing and removing defenders, attacking
 * another clan's airship, repairing one's own, and a few cheats. A handler loads the group of the
 * player's clan, edits a side of it and stores it with `ClanWars::Save`; until then the change is
 * not kept. The player's own clan is taken to be `clans[0]` of the loaded group. Attacks, repairs
 * and placing defenders go through `WarToActIn` and so need a running war, while the others take
 * the current group in whatever state it is. A refusal is a default answer.
 */
#include "data/rest/clan_war.h"

#include <set>

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_rules.h"
#include "engine/time/date_time.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/clan_war_score.h"
#include "local_server/rules/clan_wars.h"
#include "local_server/rules/clans.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

// The running war of the player's clan, in which the player may act now; else none.
std::optional<WarGroup> WarToActIn(Call& call, const Account& account) {
  if (!ClanWarScore::TakesPart(call, account)) {
    return std::nullopt;
  }
  std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  if (!group || ClanWars::State(*group, call.now) != ClanWarState::WAR) {
    return std::nullopt;
  }
  return group;
}

// The war of the player's clan, and none for another clan's.
ClanWarGetInfoRes GetInfo(Call& call, Account& account, const ClanWarGetInfoReq& request) {
  if (account.clanId.empty() || request.clanId != account.clanId) {
    return {};
  }
  const std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  return {ClanWars::Info(call, account, *group)};
}

// Five places, each empty or one of the player's own defenders, each defender once.
ClanWarSetDefendersRes SetDefenders(Call& call, Account& account,
                                    const ClanWarSetDefendersReq& request) {
  // A wrong number of places fails the request outright, while the later checks only refuse it.
  Require(request.defenderIds.count() == kClanWarDefenderPlaces);
  std::optional<WarGroup> group = WarToActIn(call, account);
  if (!group || request.clanId != account.clanId) {
    return {};
  }
  WarSide& side = *group->clans[0];
  // A defender beaten in this war stays beaten wherever it is placed again.
  const auto before =
      side.defenders.Find([&](const auto& set) { return set->userId == account.userId(); });
  const auto beaten = [&](std::int32_t id) {
    return before && before->defenders.Find(
                         [&](const auto& d) { return d && d->id == id && d->death; }) != nullptr;
  };
  List<Ref<ClanWarDefender>> places = List<Ref<ClanWarDefender>>::Empty();
  std::set<int> seen;
  // Id 0 is an empty place and is kept, so the positions hold: {7, 0, 3, 0, 0} still gives five
  // places. {7, 7, 0, 0, 0} is refused at the second 7, because `insert` finds it there. The war
  // is untouched until the loop has passed.
  for (const std::int32_t id : request.defenderIds) {
    auto place = Share(ClanWarDefender{.id = id});
    if (id != 0) {
      const auto owned = account.defenders.Find([&](const auto& d) { return d->id == id; });
      if (!owned || !seen.insert(id).second) {
        return {};
      }
      // The level comes from the account's own defender, as the request carries ids only.
      place->level = owned->level;
      place->death = beaten(id);
    }
    places.push_back(place);
  }
  // A set of five empty places is refused, and so is any set while the airship is still destroyed.
  if (seen.empty() || side.destroyedEndDate > call.now) {
    return {};
  }
  // Removing before adding keeps one set for each player. The new set goes to the end, so the
  // indexes that `RemoveDefenders` takes can shift.
  side.defenders.RemoveAll([&](const auto& set) { return set->userId == account.userId(); });
  side.defenders.push_back(
      Share(ClanWarDefenderSetData{.userId = account.userId(), .defenders = places}));
  ClanWars::Save(call, *group);
  ClanWars::PushToClan(call, account.clanId);
  return {.result = true};
}

// The player's own place, or anybody's for the owner and the deputy.
ClanWarRemoveDefendersRes RemoveDefenders(Call& call, Account& account,
                                          const ClanWarRemoveDefendersReq& request) {
  std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  if (!group || request.clanId != account.clanId) {
    return {};
  }
  WarSide& side = *group->clans[0];
  // The index counts the sets as they are stored now, so it must come from a fresh view of the
  // war.
  if (request.index < 0 || request.index >= side.defenders.count()) {
    return {};
  }
  // Kept in a local for as long as `seat` is used, since `seat` points into it.
  std::optional<Clan> clan = Clans::FindOf(call, account);
  const ClanSeat* seat = clan ? Clans::Seat(*clan, account.userId()) : nullptr;
  const bool leader = seat && ClanRules::RemovesAnyDefenders(seat->role);
  if (side.defenders[request.index]->userId != account.userId() && !leader) {
    return {};
  }
  // The sets behind it move up by one: with index 1 of four removed, 2 and 3 become 1 and 2.
  side.defenders.RemoveAt(request.index);
  ClanWars::Save(call, *group);
  ClanWars::PushToClan(call, account.clanId);
  return {.result = true};
}

// Another clan's airship of the group, not shielded, destroyed or under attack, with a member's
// live defenders: the attacker meets that member, and holds the airship for a while.
ClanWarSiegeTryAttackRes TryAttack(Call& call, Account& account,
                                   const ClanWarSiegeTryAttackReq& request) {
  std::optional<WarGroup> group = WarToActIn(call, account);
  // Fuel must be there, but this handler does not use any up.
  if (!group || request.clanId != account.clanId || request.attackedClanId == account.clanId ||
      !ClanWars::HasFuel(call, account, *group)) {
    return {};
  }
  WarSide* target = ClanWars::Side(*group, std::string(request.attackedClanId));
  // The hold shuts out other attackers only; whoever holds the airship can try again before it
  // ends.
  if (!target || target->shieldEndDate > call.now || target->destroyedEndDate > call.now ||
      (target->attackedEndDate > call.now && target->attackerUserId != account.userId())) {
    return {};
  }
  // Picks the first set that has a live defender, passing over members whose defenders are all
  // beaten.
  const auto defence = target->defenders.Find(
      [](const auto& set) { return set->defenders.Find(ClanWars::IsLive) != nullptr; });
  if (!defence) {
    return {};
  }
  target->attackedEndDate = call.now + ClanWars::kAttackMinutes * kMillisecondsPerMinute;
  target->attackerUserId = account.userId();
  // An entry that exists is kept with its other fields, and only the target is replaced.
  account.clanWar = account.clanWar ? account.clanWar : Share(ClanWarEntry{.startDate = call.now});
  account.clanWar->targetClanId = request.attackedClanId;
  account.clanWar->targetUserId = defence->userId;
  ClanWars::Save(call, *group);
  return {.result = true, .defence = defence};
}

// Shortens the destruction of the player's own airship by `repairMinutesDecrease`, up to
// `maxMinutesCanRepair` for each destruction.
bool Repair(Call& call, WarGroup& group) {
  WarSide& side = *group.clans[0];
  const LibClanWar& rules = ClanWars::Rules(call);
  // The whole step must fit under the limit: with steps of 30 and a limit of 100, three repairs
  // make 90, and a fourth is refused as it would make 120.
  if (side.destroyedEndDate <= call.now ||
      side.repairedMinutes + rules.repairMinutesDecrease > rules.maxMinutesCanRepair) {
    return false;
  }
  side.repairedMinutes += rules.repairMinutesDecrease;
  const std::int64_t cut = rules.repairMinutesDecrease * kMillisecondsPerMinute;
  // Both ends move by the same cut but not before now: with 20 minutes left and a step of 30, the
  // destruction ends at once. A shield that ran out earlier is set to now, which still counts as
  // ended, because `TryAttack` tests for later than now.
  side.destroyedEndDate = std::max(side.destroyedEndDate - cut, call.now);
  side.shieldEndDate = std::max(side.shieldEndDate - cut, call.now);
  ClanWars::Save(call, group);
  ClanWars::PushToClan(call, side.clanId);
  return true;
}

ClanWarRepairByFuelRes RepairByFuel(Call& call, Account& account,
                                    const ClanWarRepairByFuelReq& request) {
  std::optional<WarGroup> group = WarToActIn(call, account);
  if (!group || request.clanId != account.clanId || !ClanWars::HasFuel(call, account, *group)) {
    return {};
  }
  if (!Repair(call, *group)) {
    return {};
  }
  // Used up only after `Repair` has succeeded, so a refused repair costs no fuel.
  ClanWars::UseFuel(call, account, *group);
  return {.result = true};
}

// Costs `repairPoints` gear.
ClanWarRepairByGearRes RepairByGear(Call& call, Account& account,
                                    const ClanWarRepairByGearReq& request) {
  std::optional<WarGroup> group = WarToActIn(call, account);
  const LibCurrency price{.value = ClanWars::Rules(call).repairPoints, .type = CurrencyType::GEAR};
  const Ref<LibCurrency> gear = Wallet::Balance(account, CurrencyType::GEAR);
  // The balance is checked in advance because `Repair` saves the group before the gear is charged;
  // a charge that failed afterwards would leave a free repair.
  if (!group || request.clanId != account.clanId || !gear || gear->value < price.value ||
      group->clans[0]->destroyedEndDate <= call.now) {
    return {};
  }
  if (!Repair(call, *group)) {
    return {};
  }
  // Charged last, so a repair refused at the limit takes no gear.
  return {.result = true, .currency = Share(Wallet::Charge(account, price))};
}

ClanWarGenDataCheatRes StartWar(Call& call, Account& account, const ClanWarGenDataCheatReq&) {
  ClanWarScore::Enrol(call, account);
  return {.result = true};
}

// Without a war entry there is nothing to reset: none is created, and the result is false.
ClanWarResetFuelRes ResetFuel(Call&, Account& account, const ClanWarResetFuelReq&) {
  if (account.clanWar) {
    account.clanWar->fuel = 0;
  }
  return {.result = account.clanWar != nullptr};
}

ClanWarAddPointsRes AddPoints(Call& call, Account& account, const ClanWarAddPointsReq& request) {
  std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  // Zero and negative points are refused, so this can only raise the score.
  if (!group || request.clanId != account.clanId || request.points <= 0) {
    return {};
  }
  group->clans[0]->points += request.points;
  ClanWars::Save(call, *group);
  ClanWars::PushToClan(call, account.clanId);
  return {.result = true};
}

// Beats every defender of the player's own airship, which is destroyed.
ClanWarDestroyDefendersRes DestroyDefenders(Call& call, Account& account,
                                            const ClanWarDestroyDefendersReq& request) {
  std::optional<WarGroup> group = ClanWars::Current(call, account.clanId);
  if (!group || request.clanId != account.clanId) {
    return {};
  }
  ClanWars::Destroy(ClanWars::Rules(call), *group->clans[0], call.now);
  ClanWars::Save(call, *group);
  ClanWars::PushToClan(call, account.clanId);
  return {.result = true};
}

}  // namespace

// The last four handlers do not check for cheat rights themselves, so `Access::CheatsOnly` has to
// stay on their routes.
void AddClanWarRoutes(Routes& routes) {
  routes.Add<endpoint::ClanWarGetInfo>(GetInfo);
  routes.Add<endpoint::ClanWarSetDefenders>(SetDefenders);
  routes.Add<endpoint::ClanWarRemoveDefenders>(RemoveDefenders);
  routes.Add<endpoint::ClanWarSiegeTryAttack>(TryAttack);
  routes.Add<endpoint::ClanWarRepairByFuel>(RepairByFuel);
  routes.Add<endpoint::ClanWarRepairByGear>(RepairByGear);
  routes.Add<endpoint::ClanWarGenDataCheat>(StartWar, Access::CheatsOnly);
  routes.Add<endpoint::ClanWarResetFuel>(ResetFuel, Access::CheatsOnly);
  routes.Add<endpoint::ClanWarAddPoints>(AddPoints, Access::CheatsOnly);
  routes.Add<endpoint::ClanWarDestroyDefenders>(DestroyDefenders, Access::CheatsOnly);
}

}  // namespace qx::local
