/*
 * Calls the battle rules directly on small tables of numbers, without a running server. Counters
 * and dates are handed in, and the storage rules change both in place, so the tests check the
 * returned value as well as what is left behind. The time is an argument in milliseconds. The
 * fixture holds a small library and an account, and gtest builds a new one for each test, so a
 * test may change them without touching the next.
 */
#include <gtest/gtest.h>

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_leagues.h"
#include "local_server/rules/battle_bonus.h"
#include "local_server/rules/clan_war_score.h"
#include "local_server/rules/fire_boost.h"
#include "local_server/rules/league_standing.h"
#include "local_server/rules/points_storage.h"
#include "local_server/rules/refresh.h"

namespace qx::local {
namespace {

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kNow = 1000 * kHour;

// The counter holds what is missing from a full storage, not what is left, so a refill lowers it.
// RefillDue returns the number of points it gave back.
TEST(PointsStorageTest, EachFullPeriodGivesBackItsCountAndAPartPeriodCarriesOver) {
  struct Case {
    int taken;
    int count;
    std::int64_t since;
    int given;
    int takenAfter;
    std::int64_t sinceAfter;
  };
  // In the first row nine hours hold two periods of four: 2 * 3 = 6 points come back, 10 - 6 = 4
  // stay taken, and the date moves on by eight hours, so the ninth hour counts towards the next
  // period.
  const Case cases[] = {
      {10, 3, kNow - 9 * kHour, 6, 4, kNow - kHour},     // two periods
      {2, 3, kNow - 5 * kHour, 2, 0, kNow},              // full again: the date is now
      {2, 3, kNow - 13 * kHour, 2, 0, kNow},             // more periods than needed
      {5, 3, kNow - 4 * kHour, 0, 5, kNow - 4 * kHour},  // a period that ends now has not passed
      {5, 0, kNow - 9 * kHour, 0, 5, kNow - kHour},      // nothing to give, the date moves on
      {0, 3, kNow - 9 * kHour, 0, 0, kNow - 9 * kHour},  // nothing taken
      {5, 3, kNow + kHour, 0, 5, kNow + kHour},          // a date ahead of the clock
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.taken << " taken, " << each.count << " a period");
    std::int32_t taken = each.taken;
    std::int64_t since = each.since;
    EXPECT_EQ(PointsStorage::RefillDue(taken, since, kNow, {.hours = 4, .count = each.count}),
              each.given);
    EXPECT_EQ(taken, each.takenAfter);
    EXPECT_EQ(since, each.sinceAfter);
  }
  // A period of zero hours must give nothing, even with a date 1000 hours back; a plain division
  // by its length would fail.
  std::int32_t taken = 5;
  std::int64_t since = 0;
  EXPECT_EQ(PointsStorage::RefillDue(taken, since, kNow, {.hours = 0, .count = 3}), 0);
}

// Only the periods that the asked points need are used up. Three points cost one period, which
// moves the date from nine hours back to five. Four cost two periods, and the two points left over
// from the second are not kept.
TEST(PointsStorageTest, ARefillThatIsAskedForTakesNoMoreThanTheTimeAllows) {
  struct Case {
    int taken;
    int asked;
    std::int64_t since;
    int given;
    std::int64_t sinceAfter;
  };
  const Case cases[] = {
      {10, 3, kNow - 9 * kHour, 3, kNow - 5 * kHour},   // one of two periods does it
      {10, 4, kNow - 9 * kHour, 4, kNow - kHour},       // both
      {10, 9, kNow - 9 * kHour, 6, kNow - kHour},       // more than two periods give
      {10, 10, kNow - 4 * kHour, 0, kNow - 4 * kHour},  // a period that ends now has not passed
      {5, 9, kNow - 9 * kHour, 5, kNow},                // all that is taken: full again
      {0, 9, kNow - 9 * kHour, 0, kNow - 9 * kHour},    // nothing taken
      {5, 9, kNow + kHour, 0, kNow + kHour},            // a date ahead of the clock
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.taken << " taken, " << each.asked << " asked");
    std::int32_t taken = each.taken;
    std::int64_t since = each.since;
    EXPECT_EQ(PointsStorage::RefillAsked(taken, since, kNow, {.hours = 4, .count = 3}, each.asked),
              each.given);
    EXPECT_EQ(taken, each.taken - each.given);
    EXPECT_EQ(since, each.sinceAfter);
  }
}

// Draw hands out at most what is left: with 8 of 10 taken, a draw of 5 gets 2. Change clamps the
// new count, so 8 + 5 ends at 10. A count already past the size is not pulled back to it: from 12,
// -1 gives 11 and +1 leaves 12. The extreme amounts would overflow a careless 32-bit sum.
TEST(PointsStorageTest, DrawsAndChangesStayBetweenFullAndEmpty) {
  struct Case {
    int taken;
    int amount;
    int drawn;    // of a draw of `amount`
    int changed;  // after a change by `amount`
  };
  const Case cases[] = {
      {8, 5, 2, 10},   {10, 3, 0, 10}, {2, -4, 0, 0},        {5, -3, 0, 2},
      {12, -1, 0, 11}, {12, 1, 0, 12}, {5, INT32_MIN, 0, 0}, {5, INT32_MAX, 5, 10},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.taken << " taken, " << each.amount);
    std::int32_t taken = each.taken;
    EXPECT_EQ(PointsStorage::Draw(taken, 10, each.amount), each.drawn);
    EXPECT_EQ(taken, each.taken + each.drawn);
    EXPECT_EQ(PointsStorage::Change(each.taken, 10, each.amount), each.changed);
  }
}

class BattleRulesTest : public testing::Test {
 protected:
  BattleRulesTest() {
    library.pvp = Share(LibPvP{.maxFireVideo = 2});
    library.coop = Share(LibCoop{.maxFireVideo = 1});
    library.leagues = MakeRef<LibLeagues>();
    // The leagues stand in rising order, and `points` is what a player needs to move on to the
    // next.
    library.leagues->leagues = {
        Share(LibLeague{.id = 1, .points = 100, .winPoints = 40, .loosePoints = 5, .fix = true}),
        Share(LibLeague{.id = 2, .points = 150, .winPoints = 40, .loosePoints = 10}),
        Share(LibLeague{.id = 3, .points = 200, .winPoints = 30, .loosePoints = 15}),
    };
    library.battlePass = MakeRef<LibBattlePass>();
    library.battlePass->seasons = {Share(LibBattlePassSeason{
        .id = 4, .goldBonus = 0.25f, .plusGoldBonus = 0.5f, .plusCupsBonus = 0.1f})};
    library.clan = Share(LibClan{.clanCoopGoldBonus = 0.2f,
                                 .premiumCoopSelfGoldBonus = 0.25f,
                                 .premiumCoopOpponentGoldBonus = 0.1f});
    library.clan->war = Share(LibClanWar{.dayMultipliers = {1, 1.5f, 2}});
    account.pvp = MakeRef<SavePvp>();
    account.coop = MakeRef<SaveCoop>();
  }

  LibraryData library;
  Account account;
};

// Activate returns whether the boost is on afterwards, not whether this call switched it on: a
// boost already on stays on, answers true and uses up no video.
TEST_F(BattleRulesTest, AVideoSwitchesAFireBoostOnUntilTheDaysVideosAreUsed) {
  struct Case {
    BattleType mode;
    bool on;
    int videos;
    bool onAfter;
    int videosAfter;
  };
  const Case cases[] = {
      {BattleType::PVP, false, 0, true, 1},  {BattleType::PVP, false, 1, true, 2},
      {BattleType::PVP, false, 2, false, 2}, {BattleType::PVP, true, 2, true, 2},
      {BattleType::COOP, false, 0, true, 1}, {BattleType::COOP, false, 1, false, 1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(each.mode) << " with " << each.videos);
    const bool pvp = each.mode == BattleType::PVP;
    account.pvp->fire = pvp && each.on;
    account.coop->fire = !pvp && each.on;
    account.pvpFireVideos = pvp ? each.videos : 0;
    account.coopFireVideos = pvp ? 0 : each.videos;
    EXPECT_EQ(FireBoost::Activate(library, account, each.mode), each.onAfter);
    EXPECT_EQ(pvp ? account.pvp->fire : account.coop->fire, each.onAfter);
    EXPECT_EQ(pvp ? account.pvpFireVideos : account.coopFireVideos, each.videosAfter);
    EXPECT_FALSE(pvp ? account.coop->fire : account.pvp->fire);
  }
  FireBoost::ResetVideos(account);
  EXPECT_EQ(account.pvpFireVideos + account.coopFireVideos, 0);
}

// The videos come back when the client renews its day, not when the server's clock passes
// midnight: until the check, the client still counts the day before.
TEST_F(BattleRulesTest, TheFireBoostsVideosComeBackWhenTheClientConfirmsItsDay) {
  // The three arguments are sets of bits, one for each kind of order. Two used videos go in, and
  // what is left of the count after Confirm comes out.
  const auto usedAfter = [&](std::int32_t ordered, std::int32_t read, std::int32_t pushed) {
    account.pvpFireVideos = 2;
    account.refreshOrders = ordered;
    account.refreshOrdersRead = read;
    account.refreshOrdersPushed = pushed;
    Refresh::Confirm(account);
    return account.pvpFireVideos;
  };
  EXPECT_EQ(usedAfter(Refresh::kDay, 0, 0), 2);  // not read yet
  // A pushed shop order says nothing of the day: the count falls only once the day's bit is among
  // those read.
  EXPECT_EQ(usedAfter(Refresh::kDay | Refresh::kShop, 0, Refresh::kShop), 2);
  EXPECT_EQ(usedAfter(Refresh::kDay | Refresh::kShop, Refresh::kDay, Refresh::kShop), 0);
}

// Win and Lose return the signed change and carry the rest over a league's border. A win at 70 in
// league 1 makes 110, which is 10 in league 2, as league 1 holds 100. A defeat at 4 in league 2
// makes -6, which is 94 in league 1, while the best league stays 2.
TEST_F(BattleRulesTest, LeaguePointsMoveThePlayerUpAndDownButNotOutOfAFixedLeague) {
  struct Case {
    bool win;
    SaveLeagues before;
    int delta;
    SaveLeagues after;
  };
  // At 3 points in the fixed league a defeat takes 3, not the league's 5, and the returned change
  // says so.
  const Case cases[] = {
      {true, {.league = 1, .points = 0, .bestLeague = 1}, 40, {1, 40, 1}},
      {true, {.league = 1, .points = 70, .bestLeague = 1}, 40, {2, 10, 2}},
      {true, {.league = 3, .points = 190, .bestLeague = 3}, 30, {3, 220, 3}},  // the highest
      {true, {.league = 9, .points = 5, .bestLeague = 9}, 0, {9, 5, 9}},       // unknown
      {false, {.league = 2, .points = 20, .bestLeague = 2}, -10, {2, 10, 2}},
      {false, {.league = 2, .points = 4, .bestLeague = 2}, -10, {1, 94, 2}},
      {false, {.league = 1, .points = 3, .bestLeague = 2}, -3, {1, 0, 2}},  // fixed
      {false, {.league = 3, .points = 5, .bestLeague = 3}, -15, {2, 140, 3}},
      {false, {.league = 9, .points = 5, .bestLeague = 9}, 0, {9, 5, 9}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << (each.win ? "win" : "defeat") << " in league "
                                    << each.before.league << " at " << each.before.points);
    SaveLeagues standing = each.before;
    EXPECT_EQ(
        each.win ? LeagueStanding::Win(library, standing) : LeagueStanding::Lose(library, standing),
        each.delta);
    EXPECT_EQ(standing.league, each.after.league);
    EXPECT_EQ(standing.points, each.after.points);
    EXPECT_EQ(standing.bestLeague, each.after.bestLeague);
  }
}

TEST_F(BattleRulesTest, BonusesFollowThePassThePremiumAndTheClan) {
  const auto pass = [&](bool active, bool plus) {
    return BattleBonus::OfBattlePass(library, {.active = active, .plus = plus, .season = 4});
  };
  EXPECT_EQ(pass(false, true).gold, 0);
  EXPECT_EQ(pass(true, false).gold, 0.25f);
  EXPECT_EQ(pass(true, false).rankPoints, 0);
  // The plus bonus replaces the ordinary one: 0.5, not 0.25 + 0.5.
  EXPECT_EQ(pass(true, true).gold, 0.5f);
  EXPECT_EQ(pass(true, true).rankPoints, 0.1f);

  EXPECT_EQ(BattleBonus::CoopPremiumGold(library, false, false), 0);
  EXPECT_EQ(BattleBonus::CoopPremiumGold(library, true, false), 0.25f);
  // The premiums of both players add up: 0.25 for the player's own and 0.1 for the partner's.
  EXPECT_EQ(BattleBonus::CoopPremiumGold(library, true, true), 0.35f);
  EXPECT_EQ(BattleBonus::CoopClanGold(library, true), 0.2f);
  EXPECT_EQ(BattleBonus::CoopClanGold(library, false), 0);
  EXPECT_EQ(BattleBonus::Part(30, 0.25f), 8);  // 7.5 to the even neighbour
  // 12.5 is halfway as well but goes down to 12, where rounding halves up would give 13.
  EXPECT_EQ(BattleBonus::Part(50, 0.25f), 12);

  Account mate;
  EXPECT_FALSE(BattleBonus::AreClanMates(account, mate));  // neither has a clan
  account.clanId = mate.clanId = "c1";
  EXPECT_TRUE(BattleBonus::AreClanMates(account, mate));
  // The end date itself lies outside the premium: it holds at kNow and is over at kNow + 1.
  mate.clanPremium = Share(SaveClanPremium{.endDate = kNow + 1});
  EXPECT_TRUE(BattleBonus::HasClanPremium(mate, kNow));
  EXPECT_FALSE(BattleBonus::HasClanPremium(mate, kNow + 1));
  EXPECT_FALSE(BattleBonus::HasClanPremium(account, kNow));
}

TEST_F(BattleRulesTest, AWarDayMultipliesItsPoints) {
  const LibClanWar& war = *library.clan->war;
  const std::int64_t day = 24 * kHour;
  // Whole days since the start pick the multiplier, counted from zero: the first day has 1, the
  // second 1.5.
  EXPECT_EQ(ClanWarScore::DayMultiplier(war, kNow, kNow), 1);
  EXPECT_EQ(ClanWarScore::DayMultiplier(war, kNow, kNow + day), 1.5f);
  EXPECT_EQ(ClanWarScore::DayMultiplier(war, kNow, kNow + 9 * day), 2);  // the last one holds
  EXPECT_EQ(ClanWarScore::DayMultiplier(LibClanWar{}, kNow, kNow + day), 1);
}

}  // namespace
}  // namespace qx::local
