// The holidays of the game data open and close by their schedules, as each load of the profile
// finds the server's time: at the start, and at the day's end.
#include "data/battle/library_data.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_shop.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum HolidayType;

class HolidayScheduleTest : public MenuTest {
 protected:
  // Starts again at that moment of UTC, which is also the player's time.
  void StartAt(DateTime utc) {
    driver().clock().Set(utc);
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
  }
};

// The battle tab leads into the holiday shop in the two holidays that double the crystal packs.
TEST_F(HolidayScheduleTest, EachHolidayRunsFromItsStartToItsEndAndOpensItsShop) {
  EnterMenu();
  struct Case {
    DateTime at;
    HolidayType holiday;
    DateTime end;        // of the holiday, or else the start
    const char* button;  // the battle tab's way into the holiday shop
    const char* title;
  };
  const Case cases[] = {
      {DateTime(2025, 6, 30, 23), NONE, DateTime(2025, 6, 30, 23)},
      {DateTime(2025, 7, 1, 0, 30), CRYSTAL_MADNESS, DateTime(2025, 7, 8), "crystalMadnessButton",
       "str_holiday_crystal_madness_title"},
      {DateTime(2025, 7, 7, 23, 30), CRYSTAL_MADNESS, DateTime(2025, 7, 8), "crystalMadnessButton",
       "str_holiday_crystal_madness_title"},
      {DateTime(2025, 7, 8, 0, 30), NONE, DateTime(2025, 7, 8, 0, 30)},
      {DateTime(2025, 10, 31, 12), HALLOWEEN, DateTime(2025, 11, 2)},
      // Across the turn of the year.
      {DateTime(2025, 12, 31, 12), NEW_YEAR, DateTime(2026, 1, 8)},
      {DateTime(2026, 1, 7, 12), NEW_YEAR, DateTime(2026, 1, 8)},
      {DateTime(2026, 2, 14, 12), VALENTINE, DateTime(2026, 2, 17), "valentineDayButton",
       "str_holiday_valentine_title"},
      {DateTime(2026, 2, 17, 12), NONE, DateTime(2026, 2, 17, 12)},
  };
  for (const Case& each : cases) {
    StartAt(each.at);
    const std::string at = each.at.ToString();
    EXPECT_EQ(profile().holiday().value, each.holiday) << at;
    // The end is the moment of the check when no holiday runs.
    const TimeSpan off = profile().holidayEndDate().value - each.end;
    EXPECT_LT(std::abs(off.totalMinutes()), 1) << at;

    for (const char* button : {"crystalMadnessButton", "valentineDayButton"}) {
      const bool shown = each.button && std::string_view(button) == each.button;
      EXPECT_EQ(driver().FindAll(button).size(), shown ? 1u : 0u) << at << " " << button;
    }
    if (each.button) {
      driver().Tap(each.button);
      driver().Expect("ShopHolidayPopup/titleText", Localize(each.title));
      EXPECT_EQ(driver().FindAll("ShopHolidayPopup/ShopCrystalItem").size(),
                LibraryOf(contexts()).shop->shopCrystals.size())
          << at;
      driver().Back();
      driver().Absent("ShopHolidayPopup", Driver::kPatience);
    }
  }
}

// The profile is loaded again at the day's end, at which the holidays begin and end.
TEST_F(HolidayScheduleTest, WhileTheGameRunsAHolidayComesWithTheDaysEnd) {
  EnterMenu();
  StartAt(DateTime(2025, 6, 30, 23));
  driver().PassHours(0.5f);
  driver().Wait(15);
  EXPECT_EQ(profile().holiday().value, NONE);
  driver().PassHours(1);
  Await([] { return profile().holiday().value == CRYSTAL_MADNESS; });

  driver().PassHours(7 * 24);
  Await([] { return profile().holiday().value == NONE; });
  // As the save keeps it.
  driver().Restart();
  driver().Until("MainMenuUI", 30);
  EXPECT_EQ(profile().holiday().value, NONE);
}

}  // namespace
}  // namespace qx
