// The holidays of the game data open and close by their schedules, as each load of the profile
// finds the server's time: at the start, and at the day's end.
#include "data/meta/lib_holiday.h"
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

TEST_F(HolidayScheduleTest, EachHolidayRunsFromItsStartToItsEnd) {
  EnterMenu();
  struct Case {
    DateTime at;
    HolidayType holiday;
    DateTime end;  // of the holiday, or else the start
  };
  const Case cases[] = {
      {DateTime(2025, 6, 30, 23), NONE, DateTime(2025, 6, 30, 23)},
      {DateTime(2025, 7, 1, 0, 30), CRYSTAL_MADNESS, DateTime(2025, 7, 8)},
      {DateTime(2025, 7, 7, 23, 30), CRYSTAL_MADNESS, DateTime(2025, 7, 8)},
      {DateTime(2025, 7, 8, 0, 30), NONE, DateTime(2025, 7, 8, 0, 30)},
      {DateTime(2025, 10, 31, 12), HALLOWEEN, DateTime(2025, 11, 2)},
      // Across the turn of the year.
      {DateTime(2025, 12, 31, 12), NEW_YEAR, DateTime(2026, 1, 8)},
      {DateTime(2026, 1, 7, 12), NEW_YEAR, DateTime(2026, 1, 8)},
      {DateTime(2026, 2, 14, 12), VALENTINE, DateTime(2026, 2, 17)},
      {DateTime(2026, 2, 17, 12), NONE, DateTime(2026, 2, 17, 12)},
  };
  for (const Case& each : cases) {
    StartAt(each.at);
    EXPECT_EQ(profile().holiday().value, each.holiday) << each.at.ToString();
    // The end is the moment of the check when no holiday runs.
    const TimeSpan off = profile().holidayEndDate().value - each.end;
    EXPECT_LT(std::abs(off.totalMinutes()), 1) << each.at.ToString();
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
