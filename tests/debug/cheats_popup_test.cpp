// The battle tab's cheats: only with the flag, and each entry changes what the server keeps and
// the profile shows.
#include "debug/cheats_popup.h"

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class CheatsPopupTest : public MenuTest {
 protected:
  CheatsPopupTest() { options.cheats = true; }

  void Ask(std::string_view entry, std::string_view number) {
    driver().Tap(std::string("CheatsPopup/") + std::string(entry));
    driver().Until("InputPopup/inputField", Driver::kPatience);
    driver().Type(number);
    driver().Tap("InputPopup/actionButton");
    driver().Absent("InputPopup", Driver::kPatience);
  }
};

TEST_F(CheatsPopupTest, SetsTheRankWithinTheTrackAndMovesTheKeys) {
  EnterMenu();
  const LibPvP& pvp = *LibraryOf(contexts()).pvp;
  driver().Tap("cheatsButton");
  driver().Until("CheatsPopup/setPvpRankButton", Driver::kPatience);

  Ask("setPvpRankButton", "3");
  Await([&] { return profile().rank().value == 3; });
  EXPECT_EQ(profile().rankPoints().value, pvp.rankRatings[2]);
  // Beyond the last rank, the last.
  Ask("setPvpRankButton", "9999");
  Await([&] { return profile().rank().value == pvp.maxRank; });
  EXPECT_EQ(profile().rankPoints().value, pvp.rankRatings[pvp.maxRank - 1]);
  // Only a number above 0 is taken.
  driver().Tap("CheatsPopup/setPvpRankButton");
  driver().Type("0");
  driver().ExpectBlocked("InputPopup/actionButton");
  driver().Back();
  driver().Absent("InputPopup", Driver::kPatience);

  const int keys = profile().coopKeys().value;
  Ask("coopKeysAddButton", "25");
  Await([&] { return profile().coopKeys().value == keys + 25; });

  driver().Tap("CheatsPopup/coopKeysTakeFullButton");
  Await([&] { return profile().coopKeysTake().value == CheatsPopup::kFullKeysTake; });
  driver().Tap("CheatsPopup/coopKeysTakeResetButton");
  Await([&] { return profile().coopKeysTake().value == 0; });

  // The same request twice is answered as once.
  driver().Tap("CheatsPopup/duplicateRequestButton");
  driver().Wait(1);
  driver().Tap("CheatsPopup/duplicateRequestButton");
  driver().Wait(1);
  driver().Absent("InfoPopup", 0);
}

TEST_F(MenuTest, WithoutTheFlagTheBattleTabHasNoCheats) {
  EnterMenu();
  driver().Until("regimeButton", Driver::kPatience);
  driver().Absent("cheatsButton", 0);
}

}  // namespace
}  // namespace qx
