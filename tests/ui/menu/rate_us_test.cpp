// The rate-the-app question: asked until the player gives a rating, never after.
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "engine/base/version.h"
#include "engine/device/device.h"
#include "ui/menu/menu_test.h"
#include "ui/menu/rate_us_popup.h"

namespace qx {
namespace {

using testing::Contains;

TEST_F(MenuTest, TheRatingIsAskedForUntilThePlayerGivesOne) {
  EnterMenu();
  ASSERT_TRUE(profile().rateUsVersion().value.isNull());
  ProfileExtension::RateUs(contexts());
  driver().Until("RateUsPopup/star5", Driver::kPatience);
  EXPECT_THAT(Events(), Contains("Rate window open"));
  // No rating, no sending; closing it leaves the question for another time.
  driver().ExpectBlocked("RateUsPopup/rateButton");
  driver().Tap("RateUsPopup/closeButton");
  driver().Absent("RateUsPopup", Driver::kPatience);
  EXPECT_TRUE(profile().rateUsVersion().value.isNull());

  ProfileExtension::RateUs(contexts());
  driver().Tap("RateUsPopup/star4");
  driver().Until("RateUsPopup/star4/on", 0);
  driver().Absent("RateUsPopup/star5/on", 0);
  driver().Tap("RateUsPopup/rateButton");
  driver().Absent("RateUsPopup", Driver::kPatience);
  EXPECT_EQ(std::string(profile().rateUsVersion().value), AppVersion());

  driver().Wait(1);
  driver().Restart();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  EXPECT_EQ(std::string(profile().rateUsVersion().value), AppVersion());
  ProfileExtension::RateUs(contexts());
  driver().Wait(0.5f);
  driver().Absent("RateUsPopup", 0);
}

// The game data says from how many stars a rating goes on to the store.
TEST_F(MenuTest, AGoodRatingLeadsToTheStore) {
  EnterMenu();
  LibGlobals& globals = *global().library().library->globals;
  const struct {
    int goodFrom;
    int stars;
    bool toStore;
  } cases[] = {{3, 3, true}, {3, 2, false}, {5, 4, false}, {5, 5, true}};
  const auto& opened = dynamic_cast<HeadlessDevice&>(Service<Device>()).openedUrls();
  for (const auto& [goodFrom, stars, toStore] : cases) {
    globals.minGoodRateStar = goodFrom;
    const std::size_t before = opened.size();
    RateUsPopup::Rate(contexts(), stars);
    EXPECT_EQ(opened.size() - before, toStore ? 1u : 0u) << goodFrom << " " << stars;
  }
}

}  // namespace
}  // namespace qx
