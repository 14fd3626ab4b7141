// The cosmetics calls as they travel, and a board purchase that the server does not unlock.
#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_currency.h"
#include "data/rest/cosmetics.h"
#include "data/rest/currency.h"
#include "engine/base/version.h"
#include "meta/cosmetics/locations_menu_ui.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/connection_test.h"

namespace qx {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// Each test drives the client against the server through the proxy, then reads from the proxy's
// record what was sent, or from the profile what an answer changed.
class CosmeticsCallsTest : public ConnectionTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  CosmeticsCallsTest() { options.cheats = true; }

  // Boots twice: the first start provides a profile to mark, the second starts from what was
  // saved. The save has to be answered before the second Boot, and a save that fails leaves
  // `saved` false, so the wait does not pass.
  void EnterMenu() {
    Boot();
    contexts().profile.tutorial().pvpBattleNum = 1;
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
  }
};

TEST_F(CosmeticsCallsTest, OnlyABoardsPurchaseSendsTheVersion) {
  Boot();
  bool chosen = false;
  rest().BoardsSetCurrent(1, [&] { chosen = true; });
  Await([&] { return chosen; });
  // A new player's starting board has been sent already.
  EXPECT_THAT(proxy.Requests("/boards/setCurrent"),
              AllOf(SizeIs(2), Each(HasSubstr(R"("version":null,"boardId":1)"))));

  bool answered = false;
  rest().BoardsBuy(1, [&](const Ref<BoardsBuyRes>&) { answered = true; });
  Await([&] { return answered; });
  // The closing quote makes the whole version match: a sent "1.2.3" would not pass for "1.2".
  // ElementsAre also holds the purchase to a single request.
  EXPECT_THAT(
      proxy.Requests("/boards/buy"),
      ElementsAre(HasSubstr(std::string(R"("version":")") + std::string(AppVersion()) + "\"")));
}

TEST_F(CosmeticsCallsTest, APurchaseAnsweredWithoutUnlockOnlyChangesTheBalance) {
  EnterMenu();
  const LibraryData& library = LibraryOf(contexts());
  const Ref<LibBoard> board = library.boards.Find([](const Ref<LibBoard>& each) {
    return each->price && each->price->type == CurrencyType::GOLD && each->price->value > 0;
  });
  ASSERT_TRUE(board);
  bool granted = false;
  // Granting the full price covers the purchase whatever gold the player already had.
  rest().CurrencyAdd(MakeCurrency(CurrencyType::GOLD, board->price->value), "test", false,
                     [&](const Ref<CurrencyRes>& answer) {
                       ProfileExtension::UpdateCurrency(contexts(), answer);
                       granted = true;
                     });
  Await([&] { return granted; });
  // This fault leaves reachesServer false, so the proxy answers with status 200 by itself and the
  // server never hears of the purchase. The answer carries a balance but no "unlock".
  proxy.Spoil("/boards/buy", {.json = R"({"currency":{"value":123,"type":"GOLD","id":0}})"});

  driver().Tap("deckTab");
  driver().Tap("locationsToggle");
  driver().Tap("LocationButton[1]");
  driver().Tap("BuyPopup/buyButton");
  Await([] { return contexts().profile.gold().value == 123; });
  // The balance has already changed here; the extra half second gives a mistaken unlock time to
  // show before its absence is checked.
  driver().Wait(0.5f);
  EXPECT_FALSE(contexts().profile.boards().value.Contains(board->id));
  driver().Until("LocationButton[1]/price", Driver::kPatience);
}

TEST_F(CosmeticsCallsTest, OnlyANewEmojiIsToldAsSeen) {
  EnterMenu();
  bool granted = false;
  rest().CurrencyAdd(MakeCurrency(CurrencyType::EMOJI, 1, 9), "test", false,
                     [&](const Ref<CurrencyRes>& answer) {
                       ProfileExtension::UpdateCurrency(contexts(), answer);
                       granted = true;
                     });
  Await([&] { return granted; });
  driver().Tap("deckTab");
  driver().Tap("emotionsToggle");
  // The granted emoji, id 9, sits at index 8. Index 0 is tapped as one that is not new, which must
  // send nothing.
  driver().Tap("CollectionEmojiButton[0]");
  driver().Tap("CollectionEmojiButton[8]");
  driver().Tap("CollectionEmojiButton[8]");
  // Once the list of news is empty, the next tap meets an emoji already seen.
  Await([] { return contexts().profile.emojis().news.empty(); });
  driver().Tap("CollectionEmojiButton[8]");
  driver().Wait(0.5f);
  // Four taps, one request: neither the repeats nor the other emoji may add a second.
  EXPECT_THAT(proxy.Requests("/emojis/unnew"), ElementsAre(HasSubstr(R"("emojiId":9)")));
}

}  // namespace
}  // namespace qx
