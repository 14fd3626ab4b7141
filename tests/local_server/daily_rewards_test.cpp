// The calendar of login rewards on the server: days in order, each once, one a day.
#include "data/rest/daily_rewards.h"

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_daily_rewards.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

class DailyRewardsTest : public ServerTest {
 protected:
  int TakeStatus(int index) {
    return Send<DailyRewardsTakeReward>(player, {.index = index}).status;
  }
  // Two hours before the player's next midnight.
  void ToLateEvening(int offsetHours) {
    const DateTime local = clock.UtcNow().AddHours(offsetHours);
    clock.Set(local.date().AddHours(22 - offsetHours));
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(DailyRewardsTest, ADayIsTakenOnceInOrderAndTheNextOneOpensAtTheLocalMidnight) {
  const List<Ref<LibCurrency>>& rewards = library->dailyRewards->rewards;
  ASSERT_GE(rewards.count(), 2);
  ASSERT_EQ(rewards[0]->type, CurrencyType::GOLD);
  ToLateEvening(0);
  const int gold = Load(player).currency->gold;
  EXPECT_EQ(TakeStatus(1), 400);  // not the next day
  const DailyRewardsTakeRewardRes first = Ask<DailyRewardsTakeReward>(player, {.index = 0});
  EXPECT_EQ(first.taked, List<std::int32_t>({0}));
  EXPECT_EQ(first.takeDate, clock.UtcNow().ToUnixMilliseconds());
  ASSERT_TRUE(first.data && first.data->currency);
  EXPECT_EQ(first.data->currency->value, gold + rewards[0]->value);
  EXPECT_EQ(Load(player).currency->gold, gold + rewards[0]->value);
  // Neither again nor the next day before midnight, and nothing more is credited. Summer time may
  // put the device's midnight 2 hours before the one of its whole hours.
  EXPECT_EQ(TakeStatus(0), 400);
  clock.Advance(TimeSpan::FromHours(0.2));
  EXPECT_EQ(TakeStatus(1), 429);
  EXPECT_EQ(Load(player).currency->gold, gold + rewards[0]->value);
  // Past that midnight: a few minutes after it, not a day after the take.
  clock.Advance(TimeSpan::FromHours(0.1));
  const DailyRewardsTakeRewardRes second = Ask<DailyRewardsTakeReward>(player, {.index = 1});
  EXPECT_EQ(second.taked, List<std::int32_t>({0, 1}));
  EXPECT_EQ(Load(player).dailyRewards->taked, List<std::int32_t>({0, 1}));
}

TEST_F(DailyRewardsTest, TheDayFollowsThePlayersTimeZoneAndEndsWithTheCalendar) {
  Player east = SignIn("east", 5);
  const int days = library->dailyRewards->rewards.count();
  ToLateEvening(5);
  for (int day = 0; day < days; ++day) {
    ASSERT_EQ(Send<DailyRewardsTakeReward>(east, {.index = day}).status, 200) << day;
    EXPECT_EQ(Send<DailyRewardsTakeReward>(east, {.index = day}).status, 400) << day;
    // Just past the player's midnight, which is hours before the one of UTC.
    clock.Advance(TimeSpan::FromHours(day == 0 ? 2.1 : 24));
  }
  EXPECT_EQ(Send<DailyRewardsTakeReward>(east, {.index = days}).status, 400);
  EXPECT_EQ(Load(east).dailyRewards->taked.count(), days);
}

TEST_F(DailyRewardsTest, ASignInFurtherWestBeforeEachTakeOpensNoDaySoonerThanADayApart) {
  ToLateEvening(0);
  ASSERT_EQ(TakeStatus(0), 200);
  clock.Advance(TimeSpan::FromHours(1.1));
  player = SignIn("first", -1);
  ASSERT_EQ(TakeStatus(1), 200);
  // Each zone further west has its midnight an hour later than the last one's.
  for (int west = 2; west <= 4; ++west) {
    player = SignIn("first", -west);
    clock.Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(TakeStatus(2), 429) << west;
  }
  EXPECT_EQ(Load(player).dailyRewards->taked, List<std::int32_t>({0, 1}));
  // The third day opens at the first midnight that the device's clock may show in the zone of the
  // second take (UTC-1, up to 2 hours ahead by summer time) a day after the second day opened.
  clock.Advance(TimeSpan::FromHours(20.8));
  EXPECT_EQ(TakeStatus(2), 429);
  clock.Advance(TimeSpan::FromHours(0.2));
  EXPECT_EQ(TakeStatus(2), 200);
}

// The client shows the next day at the first midnight after the last take by the device's own
// clock: sooner after a trip east, and up to 1:45 ahead of the whole hours of the device's standard
// offset in a zone of 45 minutes in summer, or 30 minutes behind them in one of a half hour west of
// UTC. The server opens the day by then, and until it does it tells how long the player has to
// wait.
TEST_F(DailyRewardsTest, TheNextDayOpensByTheMidnightThatTheDevicesClockShows) {
  struct Case {
    const char* name;
    int offsetAtTake;
    int offsetAfter;
    double deviceOffset;  // hours ahead of UTC by the device's clock after the take
  };
  const Case cases[] = {
      {"the same zone", 0, 0, 0},
      {"three hours east", 0, 3, 3},
      {"fourteen hours east", -2, 12, 12},
      {"45 minutes past the hour in summer", 12, 12, 13.75},
      {"two hours of summer time", 0, 0, 2},
      {"half an hour behind the hour", -3, -3, -3.5},
      {"an hour west", 0, -1, -1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    clock.Set(DateTime(2025, 6, 3, 20));
    Player traveller = SignIn(each.name, each.offsetAtTake);
    ASSERT_EQ(Send<DailyRewardsTakeReward>(traveller, {.index = 0}).status, 200);
    const DateTime taken = clock.UtcNow();
    traveller = SignIn(each.name, each.offsetAfter);
    const DateTime midnight =
        taken.AddHours(each.deviceOffset).date().AddDays(1).AddHours(-each.deviceOffset);

    const HttpTransfer early = Send<DailyRewardsTakeReward>(traveller, {.index = 1});
    ASSERT_EQ(early.status, 429);
    const std::int32_t wait = Json::Read<RetryLaterRes>(early.body)->retryIn;
    EXPECT_GT(wait, 0);
    EXPECT_LE(clock.UtcNow().AddSeconds(wait), midnight);
    clock.Set(midnight);
    EXPECT_EQ(Send<DailyRewardsTakeReward>(traveller, {.index = 1}).status, 200);
  }
}

}  // namespace
}  // namespace qx::local
