// The purchase question: the view of each kind of item, the price, and when the caller's action
// runs.
#include "meta/shop/buy_popup.h"

#include "data/battle/lib_board.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_currency.h"
#include "data/player/tower_profile.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/collection_cards.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/preview_test.h"

namespace qx {
namespace {

using enum CurrencyType;

// Opens the purchase popup with different items and prices and checks the panel, texts and
// pictures it shows, and when it runs the caller's action. SetUp loads the packed library and
// builds one popup, which each test then opens again and again, so whatever one Init leaves behind
// is visible to the next. Open wraps Init with fixed texts and waits for the popup to finish
// opening. What the player owns is read from the profile, so a test that depends on it fills the
// profile before calling Init.
class BuyPopupTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    library = UsePackedLibrary();
    popup = &Make<BuyPopup>("<BuyWindow/>");
  }

  std::string TextOf(std::string_view name) const {
    return std::string(popup->node().Find(name)->Require<Label>().text());
  }
  bool Shown(std::string_view name) const { return popup->node().Find(name)->activeInTree(); }
  const Sprite& PriceIcon() const {
    return popup->node().Find("priceIcon")->Require<Image>().sprite();
  }

  // Opens it and lets it finish opening.
  void Open(Action action, const LibCurrency& price, Ref<LibCurrency> item = nullptr) {
    popup->Init(std::move(action), "str_buy", "str_buy_in_shop_body", price, std::move(item));
    driver().Wait(0.3f);
  }

  Ref<LibraryData> library;
  // Built in SetUp and only pointed to here.
  BuyPopup* popup = nullptr;
};

TEST_F(BuyPopupTest, EachKindOfItemHasItsViewAndTheHeaderAsksToConfirm) {
  const Ref<LibTower> ownedTower = library->towers[0];
  const Ref<LibTower> otherTower = library->towers[1];
  const Ref<LibDefender> ownedDefender = library->defenders[0];
  const Ref<LibDefender> otherDefender = library->defenders[1];
  // Only the first tower and the first defender are owned. That is what makes the second of each
  // come up on its locked card in the cases below.
  contexts().profile.ReplaceTowers({MakeRef<TowerProfile>(ownedTower, 3)});
  contexts().profile.ReplaceDefenders({MakeRef<DefenderProfile>(ownedDefender)});
  const int board = library->boards.front()->id;
  const int emoji = library->emojis.front()->id;
  // The view is the one panel of the eight that may be shown. The texts and cards are further
  // nodes to check, and either list may be empty.
  struct Case {
    Ref<LibCurrency> item;
    const char* view;
    const char* header;
    std::vector<std::pair<const char*, std::string>> texts;
    std::vector<std::pair<const char*, bool>> cards = {};
  };
  // Without an item the header is the caller's own title, "Buy"; with one it asks to confirm, even
  // when the body panel stands in for a missing view. Towers and defenders leave the count blank
  // for a single piece and show "x2" or "x5" above that, while gear shows "x1" as well. For a buff
  // the value gives the hours and the id selects the percentage: value 24 with id 5 reads "24h"
  // and "+25%".
  const Case cases[] = {
      {nullptr, "bodyPanel", "Buy", {{"bodyText", "Buy now?"}}},
      {MakeCurrency(GOLD, 500), "goldPanel", "Confirm purchase", {{"goldText", "500 gold"}}},
      {MakeCurrency(EMOJI, 1, emoji), "emojiView", "Confirm purchase", {}},
      {MakeCurrency(BOARD, 1, board),
       "boardPanel",
       "Confirm purchase",
       {{"boardText", "A new board to fight on."}}},
      {MakeCurrency(TOWER, 1, ownedTower->id),
       "towerInfo",
       "Confirm purchase",
       {{"towerCount", ""}},
       {{"unlockedTowerItem", true}, {"lockedTowerItem", false}}},
      {MakeCurrency(TOWER, 2, otherTower->id),
       "towerInfo",
       "Confirm purchase",
       {{"towerCount", "x2"}},
       {{"unlockedTowerItem", false}, {"lockedTowerItem", true}}},
      {MakeCurrency(DEFENDER, 5, ownedDefender->id),
       "defenderInfo",
       "Confirm purchase",
       {{"defenderCount", "x5"}},
       {{"unlockedDefenderIem", true}, {"lockedDefenderItem", false}}},
      {MakeCurrency(DEFENDER, 1, otherDefender->id),
       "defenderInfo",
       "Confirm purchase",
       {{"defenderCount", ""}},
       {{"unlockedDefenderIem", false}, {"lockedDefenderItem", true}}},
      {MakeCurrency(GEAR, 1, 1), "gearView", "Confirm purchase", {{"gearCountText", "x1"}}},
      {MakeCurrency(BUFF, 24, 5),
       "buffView",
       "Confirm purchase",
       {{"buffPercent", "+25%"}, {"timeBuff", "24h"}}},
      {MakeCurrency(BUFF, 8, 3), "buffView", "Confirm purchase", {{"buffPercent", "+15%"}}},
      {MakeCurrency(CRYSTAL, 100), "bodyPanel", "Confirm purchase", {}},
      {MakeCurrency(AVATAR, 1, 1), "bodyPanel", "Confirm purchase", {}},
      {MakeCurrency(FLAG, 1, 1), "bodyPanel", "Confirm purchase", {}},
      // Not in the game data: the caller's text stands in.
      {MakeCurrency(BOARD, 1, 999'999), "bodyPanel", "Confirm purchase", {}},
      {MakeCurrency(TOWER, 1, 999'999), "bodyPanel", "Confirm purchase", {}},
  };
  // Only the panels named here are checked, so a new view must be added to this list as well as to
  // its case, or the case would pass without it being looked at.
  const char* views[] = {"towerInfo",  "bodyPanel", "goldPanel",    "emojiView",
                         "boardPanel", "gearView",  "defenderInfo", "buffView"};
  // One after another, so that a view that stays shown is seen.
  for (const Case& c : cases) {
    const std::string what =
        c.item ? EnumName(c.item->type) + " " + std::to_string(c.item->id) : "no item";
    // Gold is asked about with a body text of its own, the one whose expected result carries the
    // amount, "500 gold".
    const char* body =
        c.item && c.item->type == GOLD ? "str_buy_gold_body" : "str_buy_in_shop_body";
    popup->Init({}, "str_buy", body, LibCurrency{.value = 10}, c.item);
    driver().Wait(0.05f);
    EXPECT_EQ(TextOf("headerText"), c.header) << what;
    for (const char* view : views) {
      EXPECT_EQ(Shown(view), std::string_view(view) == c.view) << what << " " << view;
    }
    for (const auto& [name, text] : c.texts) {
      EXPECT_EQ(TextOf(name), text) << what << " " << name;
    }
    for (const auto& [name, shown] : c.cards) {
      EXPECT_EQ(Shown(name), shown) << what << " " << name;
    }
  }
}

// The tower is owned, so its unlocked card is the one filled. Its title and description are
// compared through Localize, which keeps the test independent of the wording.
TEST_F(BuyPopupTest, ACardShowsTheRecordAndTheRarityOfTheItem) {
  const Ref<LibTower> tower = library->towers.Find(
      [](const Ref<LibTower>& each) { return each->rarity == RarityType::RARE; });
  ASSERT_TRUE(tower);
  contexts().profile.ReplaceTowers({MakeRef<TowerProfile>(tower, 4)});
  Open({}, LibCurrency{.value = 30, .type = CRYSTAL}, MakeCurrency(TOWER, 3, tower->id));
  EXPECT_EQ(TextOf("rarityText"), "Rare");
  EXPECT_EQ(TextOf("towerName"), Localize(tower->title));
  EXPECT_EQ(TextOf("towerDescription"), Localize(tower->description));
  EXPECT_EQ(popup->node().Find("rarityImage")->Require<Image>().sprite().name(), "rarity_rare");
  // The card must hold the profile entry of this very tower, and not merely be visible.
  EXPECT_EQ(popup->node().Find("unlockedTowerItem")->Require<UnlockedTowerItem>().profile()->lib,
            tower);
}

// The order matters: the crystal price comes first so that the key price, which has no picture of
// its own here, is seen to keep the crystal icon while its number still changes to 3. The gold
// price afterwards shows that the picture can still change.
TEST_F(BuyPopupTest, ThePriceShowsItsCurrencyAndAnotherKeepsThePicture) {
  Open({}, LibCurrency{.value = 120, .type = CRYSTAL});
  EXPECT_EQ(TextOf("priceText"), "120");
  EXPECT_EQ(PriceIcon().name(), "currency_crystal");
  Open({}, LibCurrency{.value = 3, .type = COOP_KEY});
  EXPECT_EQ(TextOf("priceText"), "3");
  EXPECT_EQ(PriceIcon().name(), "currency_crystal");
  Open({}, LibCurrency{.value = 5000, .type = GOLD});
  EXPECT_EQ(PriceIcon().name(), "currency_gold");
}

TEST_F(BuyPopupTest, OnlyAConfirmRunsTheNewestActionOnceAfterThePopupHasGone) {
  // Each counter belongs to one action, so the checks tell which request ran as well as how often.
  int first = 0;
  int second = 0;
  Open([&] { ++first; }, LibCurrency{.value = 10});
  driver().Tap("BuyPopup/closeButton");
  driver().Wait(0.3f);
  EXPECT_FALSE(popup->isOpen());
  Open([&] { ++first; }, LibCurrency{.value = 10});
  // The back key must close the popup as the close button does, without running the action.
  driver().Back();
  driver().Wait(0.3f);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(first, 0);

  // A new request replaces the action; a double tap buys once, when the popup has gone.
  Open([&] { ++first; }, LibCurrency{.value = 10});
  // Opened while the earlier request is still up and unanswered, so the first action has to be
  // dropped: its counter stays at 0 to the end.
  Open([&] { ++second; }, LibCurrency{.value = 10});
  driver().Tap("BuyPopup/buyButton");
  // The direct call stands for the second tap of a double tap, arriving while the popup is
  // closing.
  popup->OnBuy();
  // The purchase is accepted but its action is still held back; it runs during the wait that
  // follows, once the popup has closed.
  EXPECT_EQ(second, 0);
  driver().Wait(0.3f);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The popup is closed by now and its action spent, so neither another confirm nor the back key
  // may raise the count above 1.
  popup->OnBuy();
  driver().Back();
  driver().Wait(0.3f);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace qx
