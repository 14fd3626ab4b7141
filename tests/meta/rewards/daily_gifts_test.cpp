// The amount of a daily-bonus take, a bonus card through the day's takes, and a day of the
// calendar from the profile's taken days and next-day moment.
#include <gtest/gtest.h>

#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/player/reward_profiles.h"
#include "engine/tween/ease.h"
#include "engine/ui/label.h"
#include "meta/rewards/daily_bonus_popup.h"
#include "meta/rewards/daily_rewards_popup.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// Builds a bonus that sets only what a roll is tested on. The curve is cast to int because the
// library entry keeps it as a plain number.
LibDailyBonus Bonus(int minCount, int maxCount, Ease ease) {
  return {.minCount = minCount, .maxCount = maxCount, .rewardEase = static_cast<int>(ease)};
}

TEST(DailyBonusRollTest, AmountsFollowTheCurveAndRoundHalvesToEven) {
  struct Case {
    int minCount, maxCount;
    Ease ease;
    double t;
    int amount;
  };
  // The part above minCount shrinks as the eased draw grows, so t = 0 gives maxCount and t = 1
  // gives minCount. Linear at 0.25 leaves 0.75 of 10, which is 7.5 and rounds to 8, so 18. OutQuad
  // at 0.5 eases to 0.75 and leaves a quarter of 180, so 60 + 45 = 105.
  const Case cases[] = {
      {10, 20, Ease::Linear, 0.25, 18},  // 7.5 goes to 8
      {10, 20, Ease::Linear, 0.5, 15},
      {10, 30, Ease::Linear, 0.875, 12},  // 2.5 goes to 2
      {10, 20, Ease::Linear, 0, 20},
      {10, 20, Ease::Linear, 1, 10},
      {10, 20, Ease::Instant, 0.1, 10},
      {50, 50, Ease::OutBounce, 0.7, 50},
      {60, 240, Ease::OutQuad, 0.5, 105},
      {60, 240, static_cast<Ease>(0), 0.5, 105},  // no curve: OutQuad
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyBonusRoll::Amount(Bonus(c.minCount, c.maxCount, c.ease), c.t), c.amount)
        << static_cast<int>(c.ease) << " at " << c.t;
  }
}

class DailyGiftViewsTest : public PreviewTest {
 protected:
  void SetUp() override {
    // The base sets up first, and the packed library is loaded on top of it. The card test takes a
    // real chest's id from there.
    PreviewTest::SetUp();
    library = UsePackedLibrary();
  }
  Ref<LibraryData> library;
};

TEST_F(DailyGiftViewsTest, CurvesThatOvershootStayWithinTheBoundsAndDrawsStayWithinZeroAndOne) {
  // These curves leave 0..1 on the way. Unbounded, an eased value of 1.1 would turn 10..20 into 9,
  // and one of -0.1 into 21.
  for (const Ease ease : {Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::InElastic,
                          Ease::OutElastic, Ease::InOutElastic}) {
    bool overshoots = false;
    // 101 samples, so that both ends, t = 0 and t = 1, are among them.
    for (int step = 0; step <= 100; ++step) {
      const double t = step / 100.0;
      const LibDailyBonus bonus = Bonus(10, 20, ease);
      const float eased = Evaluate(ease, static_cast<float>(t));
      overshoots = overshoots || eased > 1 || eased < 0;
      const int amount = DailyBonusRoll::Amount(bonus, t);
      EXPECT_GE(amount, 10) << static_cast<int>(ease) << " at " << t;
      EXPECT_LE(amount, 20) << static_cast<int>(ease) << " at " << t;
    }
    // Without this the bounds above could hold merely because the samples missed the overshoot.
    EXPECT_TRUE(overshoots) << static_cast<int>(ease) << " never leaves 0..1";
  }
  // Draws are random, so the range is sampled. ASSERT ends the test at the first bad draw instead
  // of reporting up to a thousand.
  for (int draw = 0; draw < 1000; ++draw) {
    const double t = DailyBonusRoll::Draw();
    ASSERT_GE(t, 0);
    ASSERT_LE(t, 1);
  }
}

TEST_F(DailyGiftViewsTest, ABonusCardCountsItsTakesAndTheVideosAhead) {
  // One free take and two paid by video, three in all. The entry is shared with the profiles made
  // below, so changing it later changes what the next Init shows.
  auto lib = Share(LibDailyBonus{.minCount = 60,
                                 .maxCount = 240,
                                 .id = 1,
                                 .priceVideo = {false, true, true},
                                 .rewardEase = 6,
                                 .reward = MakeCurrency(CurrencyType::GOLD, 1)});
  struct Case {
    int step;
    const char* price;
    bool video, done;
    const char* badge;  // null: hidden
  };
  // The badge counts all the takes left and the price only the videos left: at step 1 that is 3 -
  // 1 = 2 takes, both videos, hence "2/2". Step 3 equals the length of priceVideo, which means
  // spent.
  const Case cases[] = {
      {0, "Free", false, false, "3"},
      {1, "2/2", true, false, "2"},
      {2, "1/2", true, false, "1"},
      {3, "0/2", true, true, nullptr},
  };
  // One card serves all the cases, so each Init also has to undo what the one before it left
  // showing.
  DailyBonusItem& item = Make<DailyBonusItem>("<DailyBonusCard/>");
  for (const Case& c : cases) {
    item.Init(contexts(), MakeRef<DailyBonusProfile>(lib, c.step), {});
    const Node& node = item.node();
    EXPECT_EQ(TextOf(node, "priceText"), c.price) << c.step;
    EXPECT_EQ(Shown(node, "priceVideoIcon"), c.video) << c.step;
    EXPECT_EQ(Shown(node, "buyObject"), c.done) << c.step;
    EXPECT_EQ(Shown(node, "badge"), c.badge != nullptr) << c.step;
    // A null badge means hidden, and there is no text to compare it with.
    if (c.badge) {
      EXPECT_EQ(TextOf(*node.Find("badge"), "countText"), c.badge) << c.step;
    }
    EXPECT_EQ(TextOf(node, "countText"), "60~240");
    EXPECT_TRUE(Shown(node, "goldIcon"));
    EXPECT_FALSE(Shown(node, "chestIcon"));
  }
  const int chest = library->chests.front()->id;
  // Equal bounds show as a single count and different ones as a range. A chest's counts carry an
  // "x", which the gold's "60~240" does without.
  for (const auto& [minCount, maxCount, count] :
       {std::tuple(1, 1, "x1"), std::tuple(2, 4, "x2~x4")}) {
    lib->reward = MakeCurrency(CurrencyType::CHEST, 1);
    lib->reward->id = chest;
    lib->minCount = minCount;
    lib->maxCount = maxCount;
    item.Init(contexts(), MakeRef<DailyBonusProfile>(lib, 0), {});
    EXPECT_EQ(TextOf(item.node(), "countText"), count);
    EXPECT_TRUE(Shown(item.node(), "chestIcon"));
    EXPECT_FALSE(Shown(item.node(), "goldIcon"));
  }
}

TEST_F(DailyGiftViewsTest, ADayIsDueOnceThePreviousIsTakenAndTheNextDayHasBegun) {
  const DateTime now = TimeUtils::SyncNow();
  struct Case {
    List<int> taken;
    DateTime date;
    int index;
    bool active, taked;
  };
  // The index counts days from zero. With days 0 and 1 taken and the next day begun an hour ago,
  // day 2 is due, but day 3 is not, since day 2 is still untaken. With the next day an hour ahead,
  // even the day that follows the last taken one has to wait.
  const Case cases[] = {
      {{}, DailyRewardsDays::NextDay(0), 0, true, false},
      {{}, DailyRewardsDays::NextDay(0), 1, false, false},
      {{0}, now.AddHours(1), 1, false, false},
      {{0}, now.AddHours(1), 0, false, true},
      {{0, 1}, now.AddHours(-1), 2, true, false},
      {{0, 1}, now.AddHours(-1), 3, false, false},
  };
  DailyRewardItem& item = Make<DailyRewardItem>("<DailyRewardCell/>");
  for (const Case& c : cases) {
    // The taken days and the date go into the profile before Init, so that the reused cell is set
    // up from this case's state.
    contexts().profile.ReplaceDailyRewardsTaked(c.taken);
    contexts().profile.ReplaceDailyRewardsDates(c.date, DateTime());
    item.Init(contexts(), c.index, {}, {});
    EXPECT_EQ(item.active(), c.active) << c.index << " of " << c.taken.count();
    EXPECT_EQ(item.taked(), c.taked) << c.index << " of " << c.taken.count();
    EXPECT_EQ(Shown(item.node(), "glowObject"), c.active);
    EXPECT_EQ(Shown(item.node(), "takedObject"), c.taked);
  }
  // The last case has index 3, and the text counts from one.
  EXPECT_EQ(TextOf(item.node(), "dayText"), "Day 4");
}

TEST_F(DailyGiftViewsTest, TheNextDayBeginsAtTheLocalMidnightAfterTheTake) {
  // Ten minutes before midnight, so the next day begins ten minutes after the take and not a full
  // 24 hours later.
  const DateTime late = TimeUtils::ToDateTime(0).date().AddDays(400).AddHours(23).AddMinutes(50);
  const DateTime next = DailyRewardsDays::NextDay(TimeUtils::ToUnix(late));
  EXPECT_EQ(next, late.date().AddDays(1));
  // A last take of 0 gives a moment long past, which is why the first day is due at once in the
  // test above.
  EXPECT_LT(DailyRewardsDays::NextDay(0), DateTime(2000, 1, 1));
}

}  // namespace
}  // namespace qx
