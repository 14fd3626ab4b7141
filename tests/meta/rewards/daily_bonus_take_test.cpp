// A take of the daily bonus's gold or crystals tells the amount that it gave, which the player
// cannot know beforehand.
#include "engine/text/format.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class DailyBonusTakeTest : public MenuTest {};

TEST_F(DailyBonusTakeTest, AGoldOrCrystalTakeTellsTheAmountThatItGave) {
  EnterMenu();
  driver().Tap("dailyBonusButton");
  driver().Until("DailyBonusItem[1]", Driver::kPatience);
  struct Case {
    const char* item;
    int (*balance)();
    const char* told;
  };
  const Case cases[] = {
      {"DailyBonusItem[0]", [] { return profile().gold().value; }, "You got {0} gold!"},
      {"DailyBonusItem[1]", [] { return profile().crystal().value; }, "You got {0} crystals!"},
  };
  for (const Case& c : cases) {
    const int before = c.balance();
    driver().Tap(c.item);
    Await([&] { return c.balance() != before; });
    const std::string told = Format(c.told, c.balance() - before);
    driver().Expect("NotificationPopup/notificationText", told);
    driver().Absent("NotificationPopup", Driver::kPatience);
  }
}

}  // namespace
}  // namespace qx
