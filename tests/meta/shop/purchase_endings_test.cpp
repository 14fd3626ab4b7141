// Every way a purchase can end leaves the player free to go on, with nothing lost or doubled: no
// waiting screen or blocker stays, the tabs answer taps, and the balances shown are the server's,
// as the next start reads them.
#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/rest/shop.h"
#include "data/save/shop_save_data.h"
#include "engine/serial/json.h"
#include "meta/cosmetics/locations_menu_ui.h"
#include "meta/shop/iap_manager.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr int kTreasury = 3;  // gold and crystals, no chest
constexpr int kPastBeginners = 4;
constexpr char kPayment[] = "/payments/test";
constexpr char kAwards[] = "/shop/getOfferAwards";
constexpr char kFirstBuyBonus[] = "/shop/getFirstBuyBonus";
const Fault kLost{.status = Fault::kHangUp, .reachesServer = true};

struct Balances {
  int gold = 0;
  int crystal = 0;

  bool operator==(const Balances&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Balances& balances) {
    return out << balances.gold << " gold, " << balances.crystal << " crystals";
  }
};

class PurchaseEndingsTest : public MenuTest {
 protected:
  PurchaseEndingsTest() {
    // The rank that the offers need is the cheats'.
    options.cheats = true;
    ThroughProxy(proxy);
  }

  static Balances Shown() { return {profile().gold().value, profile().crystal().value}; }
  static const LibraryData& library() { return LibraryOf(contexts()); }

  // No waiting screen or blocker is left, and the menu's tabs answer taps.
  void ExpectFree() {
    driver().Absent("WaitingUI", Driver::kPatience);
    EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
    EXPECT_EQ(global().eventSystemBlocker().value, BlockerSource::NONE);
    EXPECT_FALSE(IAPManager::Instance().isPending());
    driver().Tap("shopTab");
    Await([] { return global().mainMenuTab().value == MainMenuTab::Shop; });
    driver().Tap("battleTab");
    Await([] { return global().mainMenuTab().value == MainMenuTab::Battle; });
  }

  // What the server keeps, as the next start reads it.
  Balances AfterRestart() {
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
    return Shown();
  }

  // The main menu announces the offer at its start.
  // Past the beginners' ranks, where the second offer slot can hold an offer without towers.
  void Announce(int offer) {
    ReachRank(kPastBeginners);
    profile().tutorial().pvpBattleNum = 2;
    profile().offersDisplay().offersToShow = {Share(OfferDisplayed{.id = offer}), nullptr, nullptr};
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
    Boot();
    driver().Until("SpecialOfferPopup/buyButton", 30);
    // The first-buy bonus is the subject of its own tests.
    proxy.Spoil(kFirstBuyBonus, {.json = Json::Write(ShopGetFirstBuyBonusRes{.awards = {}})});
  }
  void AnswerStore(bool confirm) {
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap(confirm ? "LocalStore/acceptButton" : "LocalStore/cancelButton");
  }
  // The store tells of an order that the game's server would not credit, and the game why.
  void DismissRefusal() {
    driver().Expect("LocalStoreFailed/subjectText", "The game's server did not take the order.");
    driver().Tap("LocalStoreFailed/acceptButton");
    driver().Absent("LocalStoreFailed", Driver::kPatience);
    driver().Expect("InfoPopup", "Not paid yet");
    driver().Tap("InfoPopup/actionButton");
    driver().Absent("InfoPopup", Driver::kPatience);
  }
  // The answer to the next request to `path` is lost after the server has acted on it; the retry
  // gets the answer that the server keeps for it.
  void LoseAnswerAndRetry(const std::string& path, const std::function<void()>& buy) {
    proxy.Spoil(path, kLost);
    const std::size_t before = proxy.Requests(path).size();
    buy();
    driver().Until("networkError", 10);
    driver().Tap("networkError/actionButton");
    Await([&] { return proxy.Requests(path).size() == before + 2; });
    driver().Absent("networkError", Driver::kPatience);
  }
  void TapThroughChestOpening() {
    driver().Until("ChestOpenInfoPopup/nextButton", 10);
    for (int tap = 0; tap < 12 && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
      driver().Tap("ChestOpenInfoPopup/nextButton");
      driver().Wait(1);
    }
    driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  }
  // The offer's own gold and crystals.
  Balances WithOffer(Balances balances, int offerId) {
    for (const Ref<LibCurrency>& award : library().GetOffer(offerId)->awards) {
      (award->type == CurrencyType::GOLD ? balances.gold : balances.crystal) += award->value;
    }
    return balances;
  }

  FaultyProxy proxy;
};

TEST_F(PurchaseEndingsTest, ACancelledOrFailedStorePurchaseCostsAndCreditsNothing) {
  EnterMenu();
  Announce(kTreasury);
  const Balances before = Shown();

  driver().Tap("SpecialOfferPopup/buyButton");
  AnswerStore(false);
  driver().Absent("WaitingUI", Driver::kPatience);
  driver().Until("SpecialOfferPopup/buyButton", 1);

  // The store takes the order, but the game's server will not credit it, whether it says why or
  // fails.
  for (const Fault& refusal : {Fault{.status = 400, .json = R"({"status":1})"},
                               Fault{.status = 500, .json = R"({"status":1})"}}) {
    proxy.Spoil(kPayment, refusal);
    driver().Tap("SpecialOfferPopup/buyButton");
    AnswerStore(true);
    driver().Absent("WaitingUI", Driver::kPatience);
    driver().Absent("networkError", 0);
    DismissRefusal();
    driver().Until("SpecialOfferPopup/buyButton", 1);
  }
  EXPECT_THAT(proxy.Requests(kPayment), SizeIs(2));
  driver().Tap("SpecialOfferPopup/closeButton");
  driver().Absent("SpecialOfferPopup", Driver::kPatience);

  ExpectFree();
  EXPECT_THAT(proxy.Requests(kAwards), IsEmpty());
  EXPECT_THAT(profile().offersPurchased().purchased, IsEmpty());
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(AfterRestart(), before);
}

TEST_F(PurchaseEndingsTest, ALostAnswerIsAskedForAgainAndCreditedOnce) {
  EnterMenu();
  Announce(kTreasury);
  const Balances expected = WithOffer(Shown(), kTreasury);

  proxy.Spoil(kPayment, kLost);
  proxy.Spoil(kAwards, kLost);
  driver().Tap("SpecialOfferPopup/buyButton");
  AnswerStore(true);
  for (const char* path : {kPayment, kAwards}) {
    driver().Until("networkError", 10);
    EXPECT_THAT(proxy.Requests(path), SizeIs(1)) << path;
    driver().Tap("networkError/actionButton");
    Await([&] { return proxy.Requests(path).size() == 2; });
  }
  Await([&] { return Shown() == expected; });
  driver().Absent("SpecialOfferPopup", Driver::kPatience);

  ExpectFree();
  EXPECT_EQ(profile().offersPurchased().purchased, List<int>{kTreasury});
  EXPECT_EQ(AfterRestart(), expected);
  EXPECT_EQ(profile().offersPurchased().purchased, List<int>{kTreasury});
}

TEST_F(PurchaseEndingsTest, ABoardBoughtForTooFewCrystalsOrWithALostAnswerIsPaidOnceOrNotAtAll) {
  // The crystals that the test grants through the server are the cheats'.
  options.cheats = true;
  EnterMenu();
  const Ref<LibBoard> board = library().boards.Find([](const Ref<LibBoard>& each) {
    return each->price && each->price->type == CurrencyType::CRYSTAL && each->price->value > 0;
  });
  ASSERT_TRUE(board);
  const Balances before = Shown();
  ASSERT_LT(before.crystal, board->price->value);
  const auto tapBoard = [&] {
    driver().Tap("deckTab");
    driver().Tap("locationsToggle");
    ASSERT_EQ(Find<LocationButton>("LocationButton[2]").id(), board->id);
    driver().Tap("LocationButton[2]");
  };

  tapBoard();
  driver().Expect("DialogPopup/headerText", "Not enough*");
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", Driver::kPatience);
  ExpectFree();
  EXPECT_EQ(AfterRestart(), before);
  EXPECT_FALSE(profile().boards().value.Contains(board->id));

  // With enough, the answer is lost on its way back.
  Grant(CurrencyType::CRYSTAL, board->price->value);
  proxy.Spoil("/boards/buy", kLost);
  tapBoard();
  driver().Tap("BuyPopup/buyButton");
  driver().Until("networkError", 10);
  driver().Tap("networkError/actionButton");
  Await([&] { return profile().boards().value.Contains(board->id); });
  EXPECT_EQ(Shown(), before);
  ExpectFree();
  EXPECT_EQ(AfterRestart(), before);
  EXPECT_TRUE(profile().boards().value.Contains(board->id));
}

TEST_F(PurchaseEndingsTest, OnTheShopPageEachPurchaseIsPaidOnceWhateverBecomesOfItsAnswer) {
  EnterMenu();
  const LibShop& shop = *library().shop;
  driver().Tap("shopTab");
  Balances expected = Shown();
  ASSERT_LT(expected.crystal, shop.shopChests[0]->price->value);

  // Too few crystals for a chest: the question, which the player declines.
  driver().Tap("ShopChestItem[0]");
  driver().Tap("ChestInfoPopup/openButton");
  driver().Expect("DialogPopup/headerText", "Not enough crystals");
  driver().Tap("DialogPopup/cancelButton");
  driver().Tap("ChestInfoPopup/closeButton");
  driver().Absent("ChestInfoPopup", Driver::kPatience);
  ExpectFree();
  driver().Tap("shopTab");

  // A crystal pack: cancelled, refused, and then bought with the store's confirmation lost.
  proxy.Spoil(kFirstBuyBonus, {.json = Json::Write(ShopGetFirstBuyBonusRes{.awards = {}})});
  driver().Tap("ShopCrystalItem[0]");
  AnswerStore(false);
  proxy.Spoil(kPayment, {.status = 400, .json = R"({"status":1})"});
  driver().Tap("ShopCrystalItem[0]");
  AnswerStore(true);
  driver().Absent("WaitingUI", Driver::kPatience);
  DismissRefusal();
  EXPECT_EQ(Shown(), expected);
  LoseAnswerAndRetry(kPayment, [&] {
    driver().Tap("ShopCrystalItem[0]");
    AnswerStore(true);
  });
  expected.crystal += 2 * shop.shopCrystals[0]->crystal;
  Await([&] { return Shown() == expected; });
  ExpectFree();
  driver().Tap("shopTab");

  // The free daily item, a daily item for gold, a gold pack and a chest, each with its answer
  // lost.
  const auto& daily = profile().shopDailyItems().items;
  const Ref<ShopDailyItemProfile> free = daily[0];
  ASSERT_TRUE(!free->price && free->product->type == CurrencyType::GOLD);
  LoseAnswerAndRetry("/currency/add", [&] { driver().Tap("ShopDailyItem[0]"); });
  expected.gold += free->product->value;
  Await([&] { return Shown() == expected; });
  EXPECT_TRUE(free->buy);

  // Goods, not a chest, that are open at the player's rank.
  const int forGold = daily.FindIndex([&, slot = 0](const auto& item) mutable {
    return shop.shopSlots[slot++]->unlockRank <= profile().rank().value && item->price &&
           item->product->type != CurrencyType::CHEST && item->price->type == CurrencyType::GOLD &&
           item->price->value <= expected.gold;
  });
  ASSERT_GE(forGold, 0);
  const Ref<ShopDailyItemProfile> item = daily[forGold];
  LoseAnswerAndRetry("/shop/buy", [&] {
    driver().Tap(fmt::format("ShopDailyItem[{}]", forGold));
    driver().Tap("BuyPopup/buyButton");
  });
  expected.gold -= item->price->value;
  Await([&] { return item->buy && Shown() == expected; });

  LoseAnswerAndRetry("/shop/goldBuy", [&] {
    driver().Tap("ShopGoldItem[0]");
    driver().Tap("BuyPopup/buyButton");
  });
  expected.gold += shop.shopGolds[0]->gold;
  expected.crystal -= shop.shopGolds[0]->crystalPrice;
  Await([&] { return Shown() == expected; });

  LoseAnswerAndRetry("/shop/chestBuy", [&] {
    driver().Tap("ShopChestItem[0]");
    driver().Tap("ChestInfoPopup/openButton");
  });
  TapThroughChestOpening();
  expected.crystal -= shop.shopChests[0]->price->value;
  Await([&] { return Shown().crystal == expected.crystal; });
  // The chest's own gold is the server's roll.
  EXPECT_GE(Shown().gold, expected.gold);

  ExpectFree();
  const Balances shown = Shown();
  const int pack = shop.shopCrystals[0]->id;
  EXPECT_EQ(AfterRestart(), shown);
  EXPECT_EQ(profile().crystalBuy().value, List<int>{pack});
}

}  // namespace
}  // namespace qx
