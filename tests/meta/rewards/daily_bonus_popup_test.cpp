// The daily bonuses' popup against the server: a take that the server refuses is given back.
#include "meta/rewards/daily_bonus_popup.h"

#include "data/meta/lib_daily_rewards.h"
#include "data/player/reward_profiles.h"
#include "data/rest/currency.h"
#include "engine/serial/json.h"
#include "engine/ui/rect_transform.h"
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

// The amount that a take brought stays long enough to be read, for gold as for crystals.
TEST_F(DailyBonusPopupTest, TheAmountOfATakeStaysInSightForAWhile) {
  EnterMenu();
  driver().Tap("dailyBonusButton");
  driver().Until("DailyBonusItem[1]", Driver::kPatience);
  for (const char* item : {"DailyBonusItem[0]", "DailyBonusItem[1]"}) {
    SCOPED_TRACE(item);
    driver().Tap(item);
    driver().Expect("notificationText", "You got *!");
    driver().Wait(1.5f);
    driver().Expect("notificationText", "You got *!");
    driver().Absent("notificationText", 2);
  }
}

// The banner of a bonus spent for the day stays on its card, clear of the card beside it.
TEST_F(DailyBonusPopupTest, ASpentBonusSaysSoOnItsOwnCard) {
  EnterMenu();
  for (const Ref<DailyBonusProfile>& bonus : profile().dailyBonuses().items) {
    bonus->step = bonus->lib->priceVideo.count();
  }
  driver().Tap("dailyBonusButton");
  driver().Until("DailyBonusItem[0]/doneRibbon", Driver::kPatience);
  driver().Wait(1);
  const std::vector<Node*> cards = driver().FindAll("DailyBonusItem");
  ASSERT_GE(cards.size(), 2u);
  const auto within = [](const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.max().x <= outer.max().x && inner.y >= outer.y &&
           inner.max().y <= outer.max().y;
  };
  for (Node* card : cards) {
    const Rect cardRect = RectTransform::Of(*card)->screenRect();
    const Node& ribbonNode = *card->Find("doneRibbon");
    const Rect ribbon = RectTransform::Of(ribbonNode)->screenRect();
    const Rect text = RectTransform::Of(*ribbonNode.children()[0])->screenRect();
    EXPECT_TRUE(within(ribbon, cardRect)) << ribbon.x << " " << ribbon.width;
    EXPECT_TRUE(within(text, ribbon));
  }
}

}  // namespace
}  // namespace qx
