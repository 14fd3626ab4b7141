// The clan war on the server: the group of a clan against the seeded clans, the defenders, the
// attacks and their refusals, the repairs, the buffs, and the end of a war with its rewards.
#include "data/rest/clan_war.h"

#include "data/push/tcp_packet.h"
#include "data/rest/clan.h"
#include "data/rest/currency.h"
#include "data/rest/inbox.h"
#include "data/rest/pvp.h"
#include "push_listener.h"
#include "server_test.h"

namespace qx::local {
namespace {

using namespace endpoint;

constexpr int kWarRankPoints = 250;  // rank 3, which the war asks for
constexpr char kOwnClan[] = "seed-wardens";
constexpr char kEnemyClan[] = "seed-ember";
constexpr int kDefenders = 5;
constexpr int kMaxFuel = 4;
constexpr int kRepairMinutes = 240;
constexpr int kRepairDecrease = 30;
constexpr int kMaxMinutesCanRepair = 180;

class ClanWarTest : public ServerTest {
 protected:
  ClanWarTest() {
    config.cheats = true;
    Restart();
    me = NewMember("me", kOwnClan);
  }

  Player NewMember(const std::string& name, const std::string& clanId) {
    Player player = SignIn(name);
    Ask<PvpSetPoints>(player, {.points = kWarRankPoints});
    Grant(player, MakeCurrency(CurrencyType::DEFENDER, 1, 1));
    Grant(player, MakeCurrency(CurrencyType::DEFENDER, 1, 2));
    Check(Ask<ClanAddUser>(
              player, {.clanId = clanId, .memberId = player.userId, .role = ClanRoleType::MEMBER})
              .added,
          "{} did not join", name);
    return player;
  }

  ClanWarInfo War(Player& player, const std::string& clanId = kOwnClan) {
    return *Ask<ClanWarGetInfo>(player, {.clanId = clanId}).info;
  }

  const ClanWarClanInfo& ClanIn(const ClanWarInfo& war, const std::string& clanId) {
    return *war.clans.Find([&](const auto& clan) { return clan->clanId == clanId; });
  }

  bool Place(Player& player, List<std::int32_t> ids) {
    return Ask<ClanWarSetDefenders>(player, {.clanId = kOwnClan, .defenderIds = std::move(ids)})
        .result;
  }

  bool Attack(Player& player, const std::string& clanId = kEnemyClan) {
    return Ask<ClanWarSiegeTryAttack>(player, {.clanId = kOwnClan, .attackedClanId = clanId})
        .result;
  }

  Player me;
};

TEST_F(ClanWarTest, AClanFightsTheSeededClansWhoseMembersGuardTheirAirshipsAndOneHoldsABuff) {
  const ClanWarInfo war = War(me);
  EXPECT_EQ(war.state, ClanWarState::WAR);
  EXPECT_EQ(war.stage, 1);
  EXPECT_EQ(war.dayIndex, 0);
  EXPECT_EQ(war.duelState, ClanWarDuelState::OPEN);
  ASSERT_EQ(war.clans.count(), 4);  // clansInGroup
  EXPECT_EQ(war.clans[0]->clanId, kOwnClan);
  for (const auto& clan : war.clans) {
    SCOPED_TRACE(std::string(clan->clanId));
    EXPECT_TRUE(std::string_view(clan->clanId).starts_with("seed-"));
    ASSERT_FALSE(clan->defenders.empty());
    EXPECT_EQ(clan->defenders[0]->defenders.count(), kDefenders);
    EXPECT_TRUE(clan->users.Find([](const auto& user) { return !user->buffs.empty(); }));
  }
  const auto own =
      ClanIn(war, kOwnClan).users.Find([&](const auto& user) { return user->userId == me.userId; });
  ASSERT_TRUE(own);
  EXPECT_EQ(own->fuel, 0);
  EXPECT_TRUE(own->buffs.empty());

  Player stranger = SignIn("stranger");
  EXPECT_EQ(Ask<ClanWarGetInfo>(stranger, {.clanId = kOwnClan}).info, nullptr);
  EXPECT_EQ(Ask<ClanWarGetInfo>(me, {.clanId = kEnemyClan}).info, nullptr);
}

TEST_F(ClanWarTest, APlayerPlacesOwnedDefendersOnceEachAndRemovesOnlyOwnPlaces) {
  EXPECT_EQ(Send<ClanWarSetDefenders>(me, {.clanId = kOwnClan, .defenderIds = {1, 2}}).status, 400);
  const std::pair<const char*, List<std::int32_t>> refused[] = {
      {"nothing placed", {0, 0, 0, 0, 0}},
      {"not owned", {3, 0, 0, 0, 0}},
      {"twice", {1, 1, 0, 0, 0}},
  };
  for (const auto& [why, ids] : refused) {
    EXPECT_FALSE(Place(me, ids)) << why;
  }
  ASSERT_TRUE(Place(me, {0, 2, 0, 1, 0}));
  ClanWarInfo war = War(me);
  const auto& sets = ClanIn(war, kOwnClan).defenders;
  const int mine = sets.FindIndex([&](const auto& set) { return set->userId == me.userId; });
  ASSERT_GE(mine, 0);
  EXPECT_EQ(sets[mine]->defenders[1]->id, 2);
  EXPECT_EQ(sets[mine]->defenders[3]->id, 1);
  EXPECT_EQ(sets[mine]->defenders[0]->id, 0);

  // A member may not take away a seeded member's place; the own one goes.
  const int other = mine == 0 ? 1 : 0;
  EXPECT_FALSE(Ask<ClanWarRemoveDefenders>(me, {.clanId = kOwnClan, .index = other}).result);
  EXPECT_FALSE(Ask<ClanWarRemoveDefenders>(me, {.clanId = kOwnClan, .index = 99}).result);
  EXPECT_TRUE(Ask<ClanWarRemoveDefenders>(me, {.clanId = kOwnClan, .index = mine}).result);
  war = War(me);
  EXPECT_FALSE(ClanIn(war, kOwnClan).defenders.Find([&](const auto& set) {
    return set->userId == me.userId;
  }));
}

TEST_F(ClanWarTest, AnAttackNeedsAnotherOpenAirshipOfTheGroupAndFuel) {
  EXPECT_FALSE(Attack(me, kOwnClan));
  EXPECT_FALSE(Attack(me, "seed-turm"));  // not in the group
  EXPECT_FALSE(Ask<ClanWarSiegeTryAttack>(me, {.clanId = kEnemyClan, .attackedClanId = kEnemyClan})
                   .result);  // for another clan than the own
  const auto accepted =
      Ask<ClanWarSiegeTryAttack>(me, {.clanId = kOwnClan, .attackedClanId = kEnemyClan});
  ASSERT_TRUE(accepted.result);
  EXPECT_TRUE(accepted.defence->defenders.Find([](const auto& d) { return d->id != 0; }));

  // The airship is held for its attacker alone, until the hold runs out: the others see it
  // attacked, and its attacker sees it open and may try again.
  Player mate = NewMember("mate", kOwnClan);
  EXPECT_GT(ClanIn(War(mate), kEnemyClan).attackedEndDate, 0);
  EXPECT_EQ(ClanIn(War(me), kEnemyClan).attackedEndDate, 0);
  EXPECT_FALSE(Attack(mate));
  EXPECT_TRUE(Attack(me));
  clock.Advance(TimeSpan::FromMinutes(11));
  EXPECT_TRUE(Attack(mate));

  // A member who joined just now waits out the cooldown of the game data, here none; one below the
  // war's rank takes no part.
  Player low = SignIn("low");
  ASSERT_TRUE(Ask<ClanAddUser>(
                  low, {.clanId = kOwnClan, .memberId = low.userId, .role = ClanRoleType::MEMBER})
                  .added);
  EXPECT_FALSE(Attack(low, "seed-frost"));
}

TEST_F(ClanWarTest, ADestroyedAirshipIsRepairedForFuelOrGearAndNothingIsRepairedWhole) {
  EXPECT_FALSE(Ask<ClanWarRepairByFuel>(me, {.clanId = kOwnClan}).result);
  ASSERT_TRUE(Ask<ClanWarDestroyDefenders>(me, {.clanId = kOwnClan}).result);
  const std::int64_t destroyed = ClanIn(War(me), kOwnClan).destroyedEndDate;
  EXPECT_FALSE(Place(me, {1, 0, 0, 0, 0}));

  ASSERT_TRUE(Ask<ClanWarRepairByFuel>(me, {.clanId = kOwnClan}).result);
  ClanWarInfo war = War(me);
  EXPECT_EQ(ClanIn(war, kOwnClan).destroyedEndDate, destroyed - kRepairDecrease * 60'000LL);
  EXPECT_EQ(
      ClanIn(war, kOwnClan).users.Find([&](const auto& u) { return u->userId == me.userId; })->fuel,
      1);

  EXPECT_FALSE(Ask<ClanWarRepairByGear>(me, {.clanId = kOwnClan}).result);  // no gear yet
  Grant(me, MakeCurrency(CurrencyType::GEAR, 100));
  const auto gear = Ask<ClanWarRepairByGear>(me, {.clanId = kOwnClan});
  ASSERT_TRUE(gear.result);
  EXPECT_EQ(gear.currency->currency->value, 80);  // repairPoints
  EXPECT_EQ(ClanIn(War(me), kOwnClan).destroyedEndDate, destroyed - 2 * kRepairDecrease * 60'000LL);
  // One destruction takes at most `maxMinutesCanRepair` of repairs, and a refused one costs
  // nothing.
  Grant(me, MakeCurrency(CurrencyType::GEAR, 1000));
  for (int repair = 2; repair < kMaxMinutesCanRepair / kRepairDecrease; ++repair) {
    ASSERT_TRUE(Ask<ClanWarRepairByGear>(me, {.clanId = kOwnClan}).result) << repair;
  }
  EXPECT_FALSE(Ask<ClanWarRepairByGear>(me, {.clanId = kOwnClan}).result);
  EXPECT_EQ(Load(me).currency->gear, 1080 - 4 * 20);

  // Once the destruction is over, the defenders stand again.
  clock.Advance(TimeSpan::FromMinutes(kRepairMinutes));
  war = War(me);
  EXPECT_EQ(ClanIn(war, kOwnClan).destroyedEndDate, 0);
  for (const auto& set : ClanIn(war, kOwnClan).defenders) {
    for (const auto& defender : set->defenders) {
      EXPECT_FALSE(defender->death);
    }
  }
}

TEST_F(ClanWarTest, FuelRunsOutAndComesBackWithTheNextWarDay) {
  for (int fuel = 0; fuel < kMaxFuel; ++fuel) {
    ASSERT_TRUE(Ask<ClanWarDestroyDefenders>(me, {.clanId = kOwnClan}).result);
    ASSERT_TRUE(Ask<ClanWarRepairByFuel>(me, {.clanId = kOwnClan}).result) << fuel;
  }
  EXPECT_FALSE(Ask<ClanWarRepairByFuel>(me, {.clanId = kOwnClan}).result);
  EXPECT_FALSE(Attack(me));
  clock.Advance(TimeSpan::FromHours(24));
  EXPECT_EQ(War(me).dayIndex, 1);
  EXPECT_TRUE(Attack(me));
}

TEST_F(ClanWarTest, ABuffWonIsHeldForItsHoursAndTold) {
  const auto gained = Grant(me, MakeCurrency(CurrencyType::BUFF, 24, 2));
  EXPECT_TRUE(gained.change);
  Grant(me, MakeCurrency(CurrencyType::BUFF, 24, 2));
  EXPECT_FALSE(Grant(me, MakeCurrency(CurrencyType::BUFF, 24, 999)).change);
  const auto own = [&] {
    const ClanWarInfo war = War(me);
    return ClanIn(war, kOwnClan).users.Find([&](const auto& u) { return u->userId == me.userId; });
  };
  ASSERT_EQ(own()->buffs.count(), 1);
  EXPECT_EQ(own()->buffs[0]->id, 2);
  clock.Advance(TimeSpan::FromHours(47));
  EXPECT_EQ(own()->buffs.count(), 1);  // two times 24 hours
  clock.Advance(TimeSpan::FromHours(2));
  EXPECT_TRUE(own()->buffs.empty());
}

// The war of a clan at its end mails what the clan earned, stays over until the schedule begins
// the next, and the next tells of it as the previous war.
TEST_F(ClanWarTest, AWarEndsWithItsRewardsByMailAndTheNextRemembersIt) {
  ASSERT_TRUE(Ask<ClanWarAddPoints>(me, {.clanId = kOwnClan, .points = 1000}).result);
  const ClanWarInfo running = War(me);
  clock.Set(DateTime::FromUnixMilliseconds(running.nextStateDate));
  const ClanWarInfo over = War(me);
  EXPECT_EQ(over.state, ClanWarState::END);
  EXPECT_EQ(over.stage, 2);
  // Its results come once, with the next war: it does not tell them as its own previous war.
  EXPECT_FALSE(over.prevWar && over.prevWar->warId == over.warId);
  const auto inbox = Ask<InboxGet>(me).items;
  // The ratings' periods end on the way and mail their places too.
  const auto mail = inbox.Find(
      [](const auto& item) { return std::string_view(item->id).starts_with("clan-war-"); });
  ASSERT_TRUE(mail);
  // First of four, but short of the stage's 4000: no place reward; exactly at the checkpoint of a
  // quarter, which pays as the war tab marks it reached.
  ASSERT_EQ(mail->rewards.count(), 1);
  EXPECT_EQ(mail->rewards[0]->id, 10);
  EXPECT_EQ(mail->rewards[0]->value, 2);
  War(me);
  EXPECT_EQ(Ask<InboxGet>(me).items.count(), inbox.count());  // mailed once

  clock.Set(DateTime::FromUnixMilliseconds(over.nextStateDate));
  const ClanWarInfo next = War(me);
  EXPECT_EQ(next.state, ClanWarState::WAR);
  EXPECT_GT(next.warId, running.warId);
  ASSERT_TRUE(next.prevWar);
  EXPECT_EQ(next.prevWar->warId, running.warId);
  EXPECT_EQ(next.prevWar->clans[0]->clanId, kOwnClan);
  EXPECT_EQ(next.prevWar->clans[0]->place, 1);
  EXPECT_EQ(next.clans[0]->points, 0);
  EXPECT_EQ(War(me).prevWar->warId, running.warId);
}

// The war day brings back the fuel and may change the bonus and the duel, and the duel hours open
// and close: the members hear of each, and of nothing else.
TEST_F(ClanWarTest, TheMembersArePushedWhenTheWarDayOrTheDuelHoursMove) {
  War(me);
  Listener channel(*server, servers, me.userId, me.session);
  const auto pushedAfter = [&](TimeSpan wait) {
    clock.Advance(wait);
    return !channel.Await("REFRESH_CLAN_WAR", 0.3).empty();
  };
  EXPECT_FALSE(pushedAfter(TimeSpan::FromHours(1)));     // 13:00 of the first day
  EXPECT_TRUE(pushedAfter(TimeSpan::FromHours(10.5)));   // 23:30: the duels close
  EXPECT_FALSE(pushedAfter(TimeSpan::FromHours(0.25)));  // 23:45
  EXPECT_TRUE(pushedAfter(TimeSpan::FromHours(0.5)));    // 00:15: they open
  EXPECT_TRUE(pushedAfter(TimeSpan::FromHours(12)));     // 12:15: the second day
  EXPECT_EQ(War(me).dayIndex, 1);
}

// Between two wars the clan waits: told as over at first, then as in no war, till the next start.
TEST_F(ClanWarTest, BetweenTwoWarsTheClanWaitsAndIsToldSo) {
  const ClanWarInfo running = War(me);
  clock.Set(DateTime::FromUnixMilliseconds(running.nextStateDate));
  const ClanWarInfo over = War(me);
  ASSERT_EQ(over.state, ClanWarState::END);
  clock.Advance(TimeSpan::FromMinutes(9));
  EXPECT_EQ(War(me).state, ClanWarState::END);
  clock.Advance(TimeSpan::FromMinutes(1));
  const ClanWarInfo waiting = War(me);
  EXPECT_EQ(waiting.state, ClanWarState::NONE);
  EXPECT_EQ(waiting.nextStateDate, over.nextStateDate);
  EXPECT_FALSE(Attack(me));
  EXPECT_FALSE(Place(me, {1, 0, 0, 0, 0}));
  clock.Set(DateTime::FromUnixMilliseconds(waiting.nextStateDate - 1));
  EXPECT_EQ(War(me).state, ClanWarState::NONE);
  clock.Set(DateTime::FromUnixMilliseconds(waiting.nextStateDate));
  EXPECT_EQ(War(me).state, ClanWarState::WAR);
}

}  // namespace
}  // namespace qx::local
