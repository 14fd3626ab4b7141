// The battle pass's season end: while the game runs the server's push brings the new season, after
// a time away the start-up check does, and either way the seasonal quests are renewed.
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/player/reward_profiles.h"
#include "data/rest/battle_pass.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class SeasonEndTest : public MenuTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  SeasonEndTest() { options.cheats = true; }

  // Two levels reached and the first free reward taken; the seasonal quests are marked as taken,
  // which only a renewal undoes. All of it saved.
  void PlayTheSeason() {
    Grant(CurrencyType::BP_POINTS, 150);
    ASSERT_EQ(profile().battlePassLevel().value, 2);
    bool taken = false;
    RestOf(contexts())
        .BattlePassTakeReward(profile().battlePassSeason().value, true, 0, false,
                              [&](const Ref<BattlePassTakeRewardRes>& answer) {
                                profile().ReplaceBattlePassRewards(answer->rewardsFree,
                                                                   answer->rewardsPayed);
                                taken = true;
                              });
    Await([&] { return taken; });
    ASSERT_FALSE(profile().battlePassRewards().free.empty());
    ASSERT_FALSE(profile().quests().battlePassQuests.empty());
    for (const Ref<QuestProfile>& quest : profile().quests().battlePassQuests) {
      quest->take = true;
    }
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
  }

  static int NextSeason(int season) {
    const auto& seasons = LibraryOf(contexts()).battlePass->seasons;
    const int index = seasons.FindIndex([&](const auto& each) { return each->id == season; });
    return seasons[(index + 1) % seasons.count()]->id;
  }

  static void ExpectNewSeason(int season, DateTime endDate) {
    EXPECT_EQ(profile().battlePassSeason().value, season);
    EXPECT_EQ(profile().battlePassLevel().value, 0);
    EXPECT_EQ(profile().battlePassPoints().value, 0);
    EXPECT_EQ(profile().battlePassChestLimit().value, 0);
    EXPECT_TRUE(profile().battlePassRewards().free.empty());
    EXPECT_TRUE(profile().battlePassRewards().payed.empty());
    EXPECT_GT(profile().battlePassEndDate().value, endDate);
    const auto& quests = profile().quests().battlePassQuests;
    EXPECT_FALSE(quests.empty());
    EXPECT_TRUE(std::none_of(quests.begin(), quests.end(), [](const auto& q) { return q->take; }));
  }

  static double HoursToTheEnd() {
    return (profile().battlePassEndDate().value - TimeUtils::ServerNow()).totalHours();
  }
};

TEST_F(SeasonEndTest, TheNewSeasonReachesTheClientWhetherTheGameRunsOrNot) {
  EnterMenu();
  const int first = profile().battlePassSeason().value;
  const DateTime firstEnd = profile().battlePassEndDate().value;
  ASSERT_GT(HoursToTheEnd(), 1);
  driver().PassHours(static_cast<float>(HoursToTheEnd()) - 0.5f);
  PlayTheSeason();
  driver().Wait(15);
  EXPECT_EQ(profile().battlePassSeason().value, first);

  driver().PassHours(1);
  const int second = NextSeason(first);
  Await([&] { return profile().battlePassEndDate().value > firstEnd; });
  Await([&] { return !profile().quests().battlePassQuests.front()->take; });
  ExpectNewSeason(second, firstEnd);

  // A season that ends while the game is closed is found at the start.
  const DateTime secondEnd = profile().battlePassEndDate().value;
  PlayTheSeason();
  driver().Restart(static_cast<float>(HoursToTheEnd()) + 1);
  // With the cheats, the start offers to reset the progress first.
  driver().Until("DialogPopup:Reset*progress?", Driver::kPatience);
  driver().Tap("DialogPopup/cancelButton");
  driver().Until("MainMenuUI", 30);
  ExpectNewSeason(NextSeason(second), secondEnd);
}

}  // namespace
}  // namespace qx
