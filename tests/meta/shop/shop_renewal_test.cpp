// The shop's renewal at the day's end: while the game runs the server's push renews it, after a
// night away the start-up check does, and either way only once.
#include "data/player/reward_profiles.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class ShopRenewalTest : public MenuTest {
 protected:
  // Takes every daily item and the re-roll, which only a renewal gives back, and saves that.
  void TakeEverything() {
    for (const Ref<ShopDailyItemProfile>& item : profile().shopDailyItems().items) {
      item->buy = true;
    }
    profile().ReplaceShopDailyItemsRefresh(true);
    profile().ReplaceShopDailyItemsRefreshDate(TimeUtils::ServerNow().AddDays(30));
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
  }
  static bool Renewed() {
    const auto& items = profile().shopDailyItems().items;
    return !items.empty() && !profile().shopDailyItemsRefresh().value &&
           std::none_of(items.begin(), items.end(), [](const auto& item) { return item->buy; });
  }
};

TEST_F(ShopRenewalTest, TheDaysEndRenewsTheShopOnceWhetherTheGameRunsOrNot) {
  EnterMenu();
  const DateTime renewal = profile().shopRefreshDate().value;
  const double hoursLeft = (renewal - TimeUtils::ServerNow()).totalHours();
  ASSERT_GT(hoursLeft, 1);
  TakeEverything();

  driver().PassHours(static_cast<float>(hoursLeft) - 0.5f);
  driver().Wait(15);
  EXPECT_FALSE(Renewed());

  driver().PassHours(1);
  Await(Renewed);
  Await([&] { return profile().shopRefreshDate().value == renewal.AddDays(1); });
  // The server's next rounds renew nothing more.
  TakeEverything();
  driver().Wait(25);
  EXPECT_FALSE(Renewed());

  driver().Restart(24);
  driver().Until("MainMenuUI", 30);
  EXPECT_TRUE(Renewed());
  EXPECT_EQ(profile().shopRefreshDate().value, renewal.AddDays(2));
  TakeEverything();
  driver().Wait(25);
  EXPECT_FALSE(Renewed());
}

}  // namespace
}  // namespace qx
