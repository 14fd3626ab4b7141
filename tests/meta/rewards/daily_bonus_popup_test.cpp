// The daily bonuses' popup against the server: a take that the server refuses is given back.
#include "meta/rewards/daily_bonus_popup.h"

#include "data/player/reward_profiles.h"
#include "data/rest/currency.h"
#include "engine/serial/json.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class DailyBonusPopupTest : public MenuTest {
 protected:
  DailyBonusPopupTest() { ThroughProxy(proxy); }

  FaultyProxy proxy;
};

TEST_F(DailyBonusPopupTest, ARefusedTakeIsGivenBackAndThePlayerHearsWhy) {
  EnterMenu();
  const Ref<DailyBonusProfile> bonus = profile().dailyBonuses().items[0];
  ASSERT_EQ(bonus->step, 0);
  const int gold = profile().gold().value;
  proxy.Spoil("/currency/add", {.json = Json::Write(CurrencyRes{.change = false})});
  driver().Tap("dailyBonusButton");
  driver().Until("DailyBonusItem[0]", Driver::kPatience);
  driver().Tap("DailyBonusItem[0]");
  driver().Expect("InfoPopup", "Not paid yet");
  EXPECT_EQ(bonus->step, 0);
  EXPECT_EQ(profile().gold().value, gold);
  driver().Expect("DailyBonusItem[0]/priceText", "Free");
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);

  driver().Tap("DailyBonusItem[0]");
  Await([&] { return profile().gold().value > gold; });
  EXPECT_EQ(bonus->step, 1);
}

}  // namespace
}  // namespace qx
