// Real-money purchases through the simulated store: one at a time, every way one can end, what the
// store and the game's server are told, and the first-buy bonus that follows the first one.
#include "meta/shop/iap_manager.h"

#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "engine/assets/template_library.h"
#include "engine/base/log.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "launch/game.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/first_buy_bonus_popup.h"
#include "platform/local/journal.h"
#include "platform/local/local_platform.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr int kCrystalSku = 2;  // "quorvex.crystals_2.499"
constexpr char kCrystalProduct[] = "quorvex.crystals_2.499";
constexpr int kBattlePassSku = 11;
constexpr int kPvpPassSku = 14;
constexpr char kFirstBuyBonus[] = "/shop/getFirstBuyBonus";

// A purchase runs from `Buy` through the store's question to `Answer`. `results` then holds what
// the callers were told and `orders` what the cashier saw, both in order of arrival. GoogleTest
// builds a new fixture for each test, so an index such as `orders[1]` counts from that test's
// start.
class IAPManagerTest : public MenuTest {
 protected:
  IAPManagerTest() { ThroughProxy(proxy); }

  // The game's server as the store meets it: it takes or refuses each order.
  void OpenCashier() {
    // The order is noted before it is answered, so a refused one takes a place in `orders` too.
    // `cashierFailure` is read at each order, which lets a test change the outcome between two
    // purchases without opening the cashier again.
    game().platform().publisher.SetCashier([this](const LocalPublisher::Order& order, auto done) {
      orders.push_back(Describe(order.properties));
      done(cashierFailure);
    });
  }

  // Starts a purchase whose answers go to `results`.
  void Buy(int skuId, IAPType type, int productId, bool holiday = false) {
    // Each call of the callback adds one entry, so a purchase answered twice would show as an
    // extra element in `results`.
    IAPManager::Instance().Purchase(skuId, type, productId, holiday,
                                    [this](bool purchased) { results.push_back(purchased); });
  }
  // Answers the store's question, and waits until the purchase has ended.
  void Answer(bool confirm) {
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap(confirm ? "LocalStore/acceptButton" : "LocalStore/cancelButton");
    // Waits on the manager and not on `results`, so it serves both outcomes; the tests then check
    // which one was told.
    Await([] { return !IAPManager::Instance().isPending(); });
  }
  // `waiting` combines flags of several sources; just the purchase's own flag is tested here,
  // whatever else the game is waiting for.
  static bool IsWaiting() { return HasFlag(global().waiting().value, WaitingSource::IAP); }

  // Prepares the answer before the request is made. The tests expect the profile to hold exactly
  // `crystals` once the award is credited, so the number acts as a new balance and not as an
  // addition.
  void GrantBonusNext(bool granted, int crystals) {
    ShopGetFirstBuyBonusRes answer{.firstBuyBonus = granted};
    answer.awards = {Share(
        CurrencyRes{.change = true, .currency = MakeCurrency(CurrencyType::CRYSTAL, crystals)})};
    proxy.Spoil(kFirstBuyBonus, {.json = Json::Write(answer)});
  }
  // Counts just the requests that fall within this call, by the difference before and after. The
  // half second gives a request time to reach the proxy; without it a count of zero would prove
  // nothing.
  void CheckBonus() {
    const std::size_t asked = proxy.Requests(kFirstBuyBonus).size();
    ShopExtension::CheckFirstBuyBonus(contexts());
    driver().Wait(0.5f);
    bonusRequests += proxy.Requests(kFirstBuyBonus).size() - asked;
  }
  // The game's live library, not a copy: what a test changes through it is what the shop code
  // reads next.
  static LibraryData& library() { return *global().library().library; }

  FaultyProxy proxy;
  std::vector<bool> results;
  std::vector<std::string> orders;
  Failure cashierFailure;
  std::size_t bonusRequests = 0;
};

TEST_F(IAPManagerTest, OnePurchaseRunsAtATimeAndEachEndsOnceWithTheStoresAnswer) {
  EnterMenu();
  OpenCashier();

  Buy(kCrystalSku, IAPType::CRYSTAL, 2);
  EXPECT_TRUE(IsWaiting());
  // Told `false` at once, while the first purchase still has its question open. The first entry in
  // `results` therefore belongs to this second call, and the next one to the cancelled first
  // purchase.
  Buy(kCrystalSku, IAPType::CRYSTAL, 3);
  EXPECT_THAT(results, ElementsAre(false));
  Answer(false);
  EXPECT_THAT(results, ElementsAre(false, false));
  EXPECT_FALSE(IsWaiting());
  // A purchase cancelled at the question never reaches the cashier, and neither does one turned
  // away because another is running.
  EXPECT_THAT(orders, IsEmpty());

  // Now the player confirms and the cashier refuses: the caller hears `false` as with a cancel,
  // but the order has been seen and becomes `orders[0]`.
  cashierFailure = "refused";
  Buy(kCrystalSku, IAPType::CRYSTAL_X2, 2);
  Answer(true);
  EXPECT_THAT(results, ElementsAre(false, false, false));
  EXPECT_FALSE(IsWaiting());
  EXPECT_THAT(Sent("statistics revenue"), IsEmpty());

  cashierFailure = {};
  Buy(kCrystalSku, IAPType::CRYSTAL_X2, 2, /*holiday=*/true);
  Answer(true);
  EXPECT_THAT(results, ElementsAre(false, false, false, true));
  EXPECT_FALSE(IsWaiting());
  const std::string user = RestOf(contexts()).UserId;
  // Index 1, because the refused order holds index 0. With no other user named in `Purchase`, the
  // buyer is also the target.
  EXPECT_THAT(orders[1],
              testing::MatchesRegex("type=CRYSTAL_X2, userId=" + user + ", targetUserId=" + user +
                                    ", gameProductId=2, gameVersion=[0-9.]+, " + "holiday=True"));
  // One entry for four purchases: the three that ended with `false` report no revenue.
  EXPECT_THAT(Sent("statistics revenue"),
              ElementsAre(std::string(kCrystalProduct) + " | 1 x 4.99"));

  // The overload that names a receiver: the buyer stays in `userId` and only `targetUserId`
  // changes.
  IAPManager::Instance().Purchase("friend-7", kCrystalSku, IAPType::CLAN_PREMIUM, 0, false,
                                  [this](bool purchased) { results.push_back(purchased); });
  Answer(true);
  EXPECT_THAT(orders[2],
              HasSubstr("type=CLAN_PREMIUM, userId=" + user + ", targetUserId=friend-7"));
  EXPECT_THAT(orders[2], HasSubstr("holiday=False"));
  EXPECT_TRUE(results.back());
}

// The game's own cashier has the server credit the order before the store says yes.
TEST_F(IAPManagerTest, TheGamesStoreHasTheServerCreditAConfirmedOrder) {
  // `OpenCashier` is not called here, since its handler answers by itself and sends nothing to the
  // server.
  EnterMenu();
  Buy(kCrystalSku, IAPType::CRYSTAL_X2, 2);
  Answer(true);
  EXPECT_THAT(results, ElementsAre(true));
  const auto sent = proxy.Requests("/payments/test");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_THAT(sent[0], HasSubstr(R"("type":"CRYSTAL_X2")"));
  EXPECT_FALSE(IsWaiting());
}

TEST_F(IAPManagerTest, WhatTheStoreDoesNotSellEndsAtOnceAndUnblocked) {
  EnterMenu();
  OpenCashier();
  library().skus.push_back(Share(LibSku{.id = 90, .name = "gone", .androidSku = "quorvex.gone"}));
  library().skus.push_back(Share(LibSku{.id = 91, .name = "unlisted", .androidSku = ""}));

  // 90 and 91 have been added to the library and 999 has not, so both a missing entry and an entry
  // without a store product are tried.
  for (const int sku : {999, 90, 91}) {
    Buy(sku, IAPType::CRYSTAL, 1);
    // Checked with no wait in between, so the callback has to run before `Purchase` returns.
    // Clearing `results` afterwards keeps the expected size at one for each id.
    EXPECT_EQ(results.size(), 1u) << sku;
    EXPECT_FALSE(IsWaiting()) << sku;
    results.clear();
  }
  driver().Wait(1);
  driver().Absent("LocalStore", 1);

  // A result that names no product is not a purchase.
  Buy(kCrystalSku, IAPType::CRYSTAL, 2);
  // Emitted on the publisher's event as the store would do it, while the question is still on the
  // screen. The purchase ends here, and the cancel tapped below comes too late to add a second
  // result.
  PVantor::GetInstance().PurchaseResultEvent.Emit(PurchaseResult{});
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_FALSE(IsWaiting());
  driver().Tap("LocalStore/cancelButton");
  driver().Wait(1);
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_THAT(orders, IsEmpty());
}

TEST_F(IAPManagerTest, EveryStoreProductOfTheGameIsSold) {
  Boot();
  for (const Ref<LibSku>& sku : library().skus) {
    const Ref<Product> product = PVantor::GetInstance().GetProduct(sku->androidSku);
    // An assertion that stops the test, because the next line dereferences the product.
    ASSERT_TRUE(product) << sku->androidSku;
    EXPECT_THAT(std::string(product->price), testing::StartsWith("$")) << sku->androidSku;
  }
}

TEST_F(IAPManagerTest, TheReceiptIsInNoLog) {
  std::vector<std::string> logged;
  // Set up before the menu is entered, so the messages of the start are collected as well.
  // `logged` is declared first because the sink writes into it and must be destroyed before it.
  const LogSink sink([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
  EnterMenu();
  OpenCashier();
  std::vector<PurchaseResult> receipts;
  PVantor::GetInstance().PurchaseResultEvent.Connect(
      this, [&](const PurchaseResult& result) { receipts.push_back(result); });

  Buy(kCrystalSku, IAPType::CRYSTAL, 2);
  Answer(true);
  ASSERT_THAT(receipts, SizeIs(1));
  const std::string token = receipts[0].token;
  // Proves that the token is part of the receipt's JSON, so a log of the whole receipt would be
  // found by the search for the token.
  ASSERT_THAT(std::string(receipts[0].originalJson), HasSubstr(token));
  // Shows that the sink did hear of this purchase; with an empty log the next check would pass
  // without meaning anything.
  EXPECT_THAT(logged, Contains(HasSubstr(kCrystalProduct)));
  EXPECT_THAT(logged, Not(Contains(HasSubstr(token))));
  EXPECT_THAT(Files::Read(options.dataDir + "/" + Journal::kFileName), Not(HasSubstr(token)));
}

TEST_F(IAPManagerTest, APassIsFetchedOrSetAfterItsPurchase) {
  EnterMenu();
  OpenCashier();
  // Taken after the menu has opened, so fetches made on the way there do not count.
  const std::size_t fetched = proxy.Requests("/battlePass/get").size();
  Buy(kBattlePassSku, IAPType::BATTLE_PASS, 1);
  Answer(true);
  EXPECT_THAT(results, ElementsAre(true));
  driver().Wait(0.5f);
  EXPECT_THAT(proxy.Requests("/battlePass/get"), SizeIs(fetched + 1));

  // Sold by the panel of index 2.
  Buy(kPvpPassSku, IAPType::PVP_PASS, 3);
  Answer(true);
  // The pass takes the product id given to `Buy`, here 3, and the unchanged count below shows that
  // no fetch was needed for it.
  EXPECT_EQ(contexts().profile.pvpPass().value, 3);
  EXPECT_THAT(proxy.Requests("/battlePass/get"), SizeIs(fetched + 1));
}

TEST_F(IAPManagerTest, TheFirstBuyBonusIsAskedForUntilGrantedAndThenNeverAgain) {
  EnterMenu();
  OpenCashier();
  ASSERT_FALSE(contexts().profile.firstBuyBonus().value);
  const auto buyAndCheck = [&] {
    Buy(kCrystalSku, IAPType::CRYSTAL, 2);
    Answer(true);
    if (results.back()) {
      CheckBonus();
    }
  };

  // An answer without the grant leaves the profile's flag unset, so the next purchase asks again.
  GrantBonusNext(false, 0);
  buyAndCheck();
  EXPECT_EQ(bonusRequests, 1u);
  EXPECT_FALSE(contexts().profile.firstBuyBonus().value);

  GrantBonusNext(true, 777);
  buyAndCheck();
  EXPECT_EQ(bonusRequests, 2u);
  EXPECT_TRUE(contexts().profile.firstBuyBonus().value);
  // Shown first, and credited when taken.
  EXPECT_NE(contexts().profile.crystal().value, 777);
  driver().Tap("RewardsTakePopup/takeButton");
  driver().Wait(1);
  EXPECT_EQ(contexts().profile.crystal().value, 777);

  // The flag is set by now: two more purchases succeed, and the count stays at 2.
  buyAndCheck();
  buyAndCheck();
  EXPECT_EQ(bonusRequests, 2u);
}

TEST_F(IAPManagerTest, WithoutTheMenuTheBonusIsCreditedAtOnce) {
  EnterMenu();
  // With no popup to show the reward in, nobody could take it, so the crystals must arrive without
  // a tap.
  global().RemoveRewardsTakePopup();
  GrantBonusNext(true, 555);
  CheckBonus();
  EXPECT_TRUE(contexts().profile.firstBuyBonus().value);
  EXPECT_EQ(contexts().profile.crystal().value, 555);
}

TEST_F(IAPManagerTest, TheBonusIsAdvertisedWhileTheGameHasItAndThePlayerHasNot) {
  Boot();
  const Ref<LibShopFirstBuyBonus> bonus = library().shop->firstBuyBonus;
  ASSERT_TRUE(bonus);
  struct Case {
    bool active;
    bool received;
    bool open;
  };
  // All four combinations; only an active bonus not yet received is open.
  for (const Case& each : {Case{true, false, true}, Case{true, true, false},
                           Case{false, false, false}, Case{false, true, false}}) {
    bonus->active = each.active;
    contexts().profile.ReplaceFirstBuyBonus(each.received);
    EXPECT_EQ(ShopExtension::IsFirstBuyBonusOpen(contexts()), each.open)
        << each.active << each.received;
  }
  library().shop->firstBuyBonus = nullptr;
  EXPECT_FALSE(ShopExtension::IsFirstBuyBonusOpen(contexts()));

  // The pack is doubled until its id is in the list of bought ones: {1, 2} lacks 4 and gives
  // `CRYSTAL_X2`, {1, 4} has it and gives `CRYSTAL`.
  const LibShopCrystal pack{.id = 4};
  contexts().profile.ReplaceCrystalBuy({1, 2});
  EXPECT_EQ(ShopExtension::CrystalPurchaseType(contexts(), pack), IAPType::CRYSTAL_X2);
  contexts().profile.ReplaceCrystalBuy({1, 4});
  EXPECT_EQ(ShopExtension::CrystalPurchaseType(contexts(), pack), IAPType::CRYSTAL);
}

TEST_F(IAPManagerTest, ThePopupSellsItsPackDoubledUntilBoughtAndInAHolidayLeadsToTheShop) {
  EnterMenu();
  OpenCashier();
  Node& canvas = driver().Until("menuCanvas", 1);
  auto& popup = Service<TemplateLibrary>()
                    .Get("FirstBuyBonus")
                    .Instantiate(canvas)
                    .Require<FirstBuyBonusPopup>();
  // The same popup is filled again each time, also after it has closed, so each `Init` has to
  // replace what the last one showed.
  const auto open = [&] {
    popup.Init(contexts());
    driver().Wait(0.5f);
  };

  profile().ReplaceHoliday(HolidayType::HALLOWEEN);
  open();
  driver().Absent("FirstBuyBonusPopup/buyButton", 1);
  driver().Tap("FirstBuyBonusPopup/goToButton");
  driver().Absent("FirstBuyBonusPopup", Driver::kPatience);
  // The menu moves to the shop in the next frame.
  driver().Wait(0.5f);
  EXPECT_TRUE(global().moveToShop().crystal);
  EXPECT_FALSE(global().moveToShop().gold);

  profile().ReplaceHoliday(HolidayType::NONE);
  open();
  driver().Absent("FirstBuyBonusPopup/goToButton", 1);
  driver().Expect("FirstBuyBonusPopup/priceText", "$4.99");
  driver().Expect("FirstBuyBonusPopup/crystalCount", "450");
  driver().Until("FirstBuyBonusPopup/x2bonus", 1);
  EXPECT_EQ(driver().FindAll("FirstBuyBonusPopup/rewardsGriid/RewardViewItem").size(), 3u);

  // A purchase that fails leaves the popup open.
  driver().Tap("FirstBuyBonusPopup/buyButton");
  Answer(false);
  driver().Wait(0.5f);
  driver().Until("FirstBuyBonusPopup/buyButton", 1);

  // Prepared before the tap, because the popup asks for the bonus by itself after a successful
  // purchase. The cancelled one did not ask, hence the single request expected below.
  GrantBonusNext(true, 9999);
  driver().Tap("FirstBuyBonusPopup/buyButton");
  Answer(true);
  driver().Absent("FirstBuyBonusPopup", Driver::kPatience);
  Await([] { return profile().firstBuyBonus().value; });
  // The bought pack is now on the profile's list, which is why the popup opened next has no
  // doubling mark.
  EXPECT_THAT(profile().crystalBuy().value, Contains(2));
  EXPECT_THAT(proxy.Requests("/currency/get"), Not(IsEmpty()));
  EXPECT_THAT(proxy.Requests(kFirstBuyBonus), SizeIs(1));
  driver().Tap("RewardsTakePopup/takeButton");

  open();
  driver().Absent("FirstBuyBonusPopup/x2bonus", 1);
  // The SKU now names a product that the store does not list, so the popup has no price to show
  // and falls back to dashes.
  library().GetSku(2)->androidSku = "quorvex.gone";
  open();
  driver().Expect("FirstBuyBonusPopup/priceText", "---");
}

TEST_F(IAPManagerTest, TheShopBlockShowsOnlyWhileTheBonusIsOpen) {
  EnterMenu();
  Node& canvas = driver().Until("menuCanvas", 1);
  auto& block = Service<TemplateLibrary>()
                    .Get("ShopFirstBuyBonus")
                    .Instantiate(canvas)
                    .Require<ShopFIrstBuyBonus>();
  block.Init(contexts());
  driver().Wait(0.1f);
  EXPECT_EQ(driver().FindAll("ShopFIrstBuyBonus/rewardsGriid/RewardViewItem").size(), 3u);
  profile().ReplaceFirstBuyBonus(true);
  // The block is initialised again after the flag changes, and hides itself on reading it.
  block.Init(contexts());
  driver().Absent("ShopFIrstBuyBonus", 1);
}

}  // namespace
}  // namespace qx
