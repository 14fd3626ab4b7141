// The arithmetic of the clan-war screens, on game data of the test's own.
#include "social/clanwar/clan_war_rules.h"

#include <gtest/gtest.h>

#include "data/meta/clan_war_rewards.h"
#include "data/meta/lib_clan.h"
#include "social/clanwar/clan_war_system.h"

namespace qx {
namespace {

// Checks the war's arithmetic by plain calls, with no server or screen. Every test but the last
// builds its own War(), whose small round numbers let the expected values be worked out by hand,
// so a change there shifts expectations in several tests at once. A checkpoint's progress is a
// fraction of its stage's points, and its reward is a number of chests of one id. Many cases sit
// exactly on a limit and one step short of it.
Ref<LibClanWarCheckpoint> Checkpoint(float progress, int chest, int count) {
  return Share(LibClanWarCheckpoint{.progress = progress,
                                    .reward = MakeCurrency(CurrencyType::CHEST, count, chest)});
}

LibClanWar War() {
  LibClanWar war{.joinCooldownMinutes = 120,
                 .fromRank = 3,
                 .maxFuel = 4,
                 .stage1Points = 3000,
                 .stage2Points = 4000};
  // The first two share chest id 10, which lets a test see equal chests summed, while the third
  // has an id of its own.
  war.checkpoints1 = {Checkpoint(0.25f, 10, 1), Checkpoint(0.5f, 10, 2), Checkpoint(0.75f, 11, 1)};
  war.checkpoints2 = {Checkpoint(0.5f, 12, 1)};
  for (int place = 1; place <= 3; ++place) {
    // Ids 21 to 23 follow the places, so a reward's id tells which place was paid.
    war.rewards.push_back(Share(LibClanWarReward{
        .place = place, .reward = MakeCurrency(CurrencyType::CHEST, 1, 20 + place)}));
  }
  // The last two are exact in binary, so their bonuses of 12.5 and 37.5 are true ties for the
  // rounding.
  war.dayMultipliers = {1.0f, 1.5f, 2.0f, 1.125f, 1.375f};
  return war;
}

TEST(ClanWarRulesTest, TheDaysBonusIsTheMultipliersHundredthsAboveOneHalvesToEven) {
  const LibClanWar war = War();
  // Days count from 0. The tie 12.5 goes down to 12 and 37.5 up to 38, where rounding halves up
  // would give 13 for the first. Days 5 and -1 lie outside the five multipliers and give no bonus.
  const std::pair<int, int> days[] = {{0, 0}, {1, 50}, {2, 100}, {3, 12}, {4, 38}, {5, 0}, {-1, 0}};
  for (const auto& [day, percent] : days) {
    EXPECT_EQ(ClanWarRules::DayBonusPercent(war, day), percent) << day;
  }
}

TEST(ClanWarRulesTest, FuelIsTheAllowanceAndThePremiumsLessWhatWasUsed) {
  const LibClan clan{.war = Share(War()), .premiumFuel = 1};
  EXPECT_EQ(ClanWarRules::FuelLeft(clan, false, 0), 4);
  EXPECT_EQ(ClanWarRules::FuelLeft(clan, false, 3), 1);
  EXPECT_EQ(ClanWarRules::FuelLeft(clan, true, 3), 2);
  // Using 6 of 4 would leave -2; the result stops at 0.
  EXPECT_EQ(ClanWarRules::FuelLeft(clan, false, 6), 0);
}

TEST(ClanWarRulesTest, ACheckpointIsLabelledWithItsPointsAndReachedAtThem) {
  const LibClanWar war = War();
  const LibClanWarCheckpoint& half = *war.checkpoints1[1];
  const int points = ClanWarRules::StagePoints(war, 1);
  EXPECT_EQ(ClanWarRules::CheckpointLabel(half, points), 1500);
  EXPECT_FALSE(ClanWarRules::IsReached(half, 1499, points));
  EXPECT_TRUE(ClanWarRules::IsReached(half, 1500, points));
  // Half of 0 points would be 0, which 10 passes, yet a stage without points counts as not
  // reached.
  EXPECT_FALSE(ClanWarRules::IsReached(half, 10, 0));
  // Every stage but the first is the second.
  EXPECT_EQ(ClanWarRules::StagePoints(war, 3), 4000);
  EXPECT_EQ(ClanWarRules::Checkpoints(war, 2).count(), 1);
}

TEST(ClanWarRulesTest, TheResultsPayEveryCheckpointThatTheWarTabMarksReached) {
  const LibClanWar war = War();
  const int stagePoints = ClanWarRules::StagePoints(war, 1);
  // The checkpoints of a quarter, a half and three quarters pay 1, 2 and 1 chests.
  struct Case {
    int points, marked, chests;
  };
  // The limits are 750, 1500 and 2250 of 3000 points, each tried with the count just below it.
  for (const Case& c : {Case{0, 0, 0}, Case{749, 0, 0}, Case{750, 1, 1}, Case{1499, 1, 1},
                        Case{1500, 2, 3}, Case{2249, 2, 3}, Case{2250, 3, 4}, Case{3000, 3, 4}}) {
    SCOPED_TRACE(c.points);
    int marked = 0;
    for (const auto& checkpoint : war.checkpoints1) {
      marked += ClanWarRules::IsReached(*checkpoint, c.points, stagePoints) ? 1 : 0;
    }
    int chests = 0;
    // Values are added up whatever the chest's id, so the total holds whether or not equal chests
    // come merged.
    for (const auto& reward : ClanWarRewards(war, 1, 0, false, c.points)) {
      chests += reward->value;
    }
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(chests, c.chests);
  }
}

TEST(ClanWarRulesTest, ParticipantsAreOfTheWarsRankAndPastTheJoinCooldown) {
  const LibClanWar war = War();
  constexpr std::int64_t kNow = 1'000'000'000'000;
  const DateTime now = DateTime::FromUnixMilliseconds(kNow);
  const std::int64_t twoHours = 120 * 60'000;
  const auto member = [&](int rank, std::int64_t joinedAgo) {
    return Share(ClanMember{.pvpRank = rank, .joinDate = kNow - joinedAgo});
  };
  // The first member joined exactly two hours ago and counts, as does the second. The third is
  // below rank 3, and the fourth is one millisecond short of the cooldown, which leaves 2.
  const List<Ref<ClanMember>> members = {member(3, twoHours), member(5, twoHours + 1),
                                         member(2, twoHours * 3), member(4, twoHours - 1)};
  EXPECT_EQ(ClanWarRules::Participants(war, members, kNow), 2);
  EXPECT_EQ(ClanWarRules::JoinCooldownHours(war), 2);
  EXPECT_EQ(ClanWarRules::JoinCooldownEnd(war, now), now + TimeSpan::FromHours(2));
}

TEST(ClanWarRulesTest, ThePreviousWarPaysThePlaceOfAFinishedClanAndTheReachedCheckpoints) {
  const LibClanWar war = War();
  const auto rewards = [&](int stage, int place, bool finished, int points) {
    return ClanWarRules::PrevWarRewards(
        war, stage, ClanWarPrevClanInfo{.points = points, .place = place, .finished = finished});
  };
  // With 0 points no checkpoint is reached, so the single reward is the second place's, id 20 + 2.
  const auto second = rewards(1, 2, true, 0);
  ASSERT_EQ(second.count(), 1);
  EXPECT_EQ(second[0]->id, 22);
  // Only three places have rewards, and an unfinished clan is not paid for its place, even the
  // first.
  EXPECT_TRUE(rewards(1, 4, true, 0).empty());
  EXPECT_TRUE(rewards(1, 1, false, 0).empty());

  // At a half of 3000: both chests 10 of the first two checkpoints, summed; the third is not
  // reached. Stage 3 has no checkpoints.
  const auto reached = rewards(1, 2, false, 1500);
  ASSERT_EQ(reached.count(), 1);
  EXPECT_EQ(reached[0]->id, 10);
  EXPECT_EQ(reached[0]->value, 3);
  EXPECT_EQ(rewards(1, 2, false, 1499)[0]->value, 1);
  EXPECT_TRUE(rewards(3, 2, false, 4000).empty());
  EXPECT_EQ(war.checkpoints1[0]->reward->value, 1);  // the library keeps its own

  // Finishing decides the text first; the flag matters only for a clan that did not finish.
  EXPECT_EQ(ClanWarRules::PrevWarText({.finished = true}, true), "str_you_earned_place");
  EXPECT_EQ(ClanWarRules::PrevWarText({}, true), "str_you_earned_checkpoints");
  EXPECT_EQ(ClanWarRules::PrevWarText({}, false), "str_you_earned_nothing");
}

TEST(ClanWarRulesTest, TheSystemFollowsTheMarksThatStillStand) {
  const ClanWarClanInfo clan{.attackedEndDate = 100, .destroyedEndDate = 200, .shieldEndDate = 300};
  // The marks are bits: 1 for attacked, 2 for destroyed, 4 for the shield. A mark is gone at its
  // end date itself, so at 100 the attacked bit drops and 2 + 4 = 6 remain.
  EXPECT_EQ(ClanWarSystem::Marks(clan, 50), 7);
  EXPECT_EQ(ClanWarSystem::Marks(clan, 100), 6);
  EXPECT_EQ(ClanWarSystem::Marks(clan, 250), 4);
  EXPECT_EQ(ClanWarSystem::Marks(clan, 300), 0);
}

}  // namespace
}  // namespace qx
