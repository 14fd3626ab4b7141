// The shop tab: its badge, what its daily and clan slots do when tapped, the refreshes of both
// shops, the crystal banner, and the rows that follow the profile's lists.
#include "core/global_extension.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "data/save/shop_save_data.h"
#include "engine/serial/json.h"
#include "engine/ui/label.h"
#include "meta/shop/shop_daily_items.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_items.h"
#include "meta/shop/shop_menu_ui.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::SizeIs;

// One slot as the server would put it into the profile. A null price makes it a free slot; the id
// matters for units and chests and stays 0 for plain currencies.
Ref<ShopDailyItemProfile> Goods(CurrencyType type, int value, int id = 0,
                                Ref<LibCurrency> price = nullptr) {
  return MakeRef<ShopDailyItemProfile>(MakeCurrency(type, value, id), std::move(price));
}

Ref<ShopDailyItemProfile> Free(CurrencyType type, int value, int id = 0) {
  return Goods(type, value, id);
}

// One step of the clan shop's refreshes. ADD is the step paid by watching a video and needs no
// price; PRICE needs one.
Ref<LibShopClanRefresh> ClanRefresh(ShopClanRefreshType type, Ref<LibCurrency> price = nullptr) {
  return Share(LibShopClanRefresh{.currencyPrice = std::move(price), .type = type});
}

// The tests write slots straight into the profile's lists and then raise the shop's badge refresh,
// which makes the page follow. Taps go through the driver as a player's would, and the results are
// read from the profile, from the requests kept by `proxy` and from the statistics events.
class ShopMenuTest : public MenuTest {
 protected:
  ShopMenuTest() { ThroughProxy(proxy); }

  static LibraryData& library() { return *global().library().library; }
  // The profile's own list: assigning to it replaces the slots in place, and the page learns of it
  // through RaiseShopBadge. A refresh puts new objects into it, so a test that compares before and
  // after keeps a Ref to the old slot.
  static List<Ref<ShopDailyItemProfile>>& daily() { return profile().shopDailyItems().items; }
  static List<Ref<ShopDailyItemProfile>>& clan() { return profile().clanDailyItems().items; }
  // Finds the page even while its tab isn't open.
  ShopMenuUI& page() { return FindClosed<ShopMenuUI>(); }

  // Opens the shop tab with these slots.
  void ShowShop(List<Ref<ShopDailyItemProfile>> dailyItems,
                List<Ref<ShopDailyItemProfile>> clanItems) {
    // The slots must be in the profile before the refresh and the tap, or the page would open with
    // the old ones.
    daily() = std::move(dailyItems);
    clan() = std::move(clanItems);
    RaiseShopBadge();
    driver().Tap("shopTab");
    driver().Until("shopPage/dailySection", Driver::kPatience);
  }

  // This refresh drives more than the number on the badge: the rows and the offers section are
  // brought up to date by it as well.
  void RaiseShopBadge() {
    GlobalExtension::RefreshBadges(global(), BadgeRefreshType::SHOP);
    driver().Wait(0.1f);
  }

  // Asks whether the part is really visible, so a part in a hidden section counts as hidden. The
  // name must be one that the page has.
  static bool Shown(const ShopMenuUI& shop, std::string_view name) {
    return shop.node().Find(name)->activeInTree();
  }

  // Confirms the buy popup and waits for the purchase's answer.
  void Confirm(const std::string& path) {
    // Counted before the tap, so an earlier purchase over the same path can't end the wait below
    // too soon.
    const std::size_t before = proxy.Requests(path).size();
    driver().Tap("BuyPopup/buyButton");
    Await([&] { return proxy.Requests(path).size() > before; });
    // The request being sent doesn't mean that its answer was applied; this gives the answer time
    // to reach the profile.
    driver().Wait(0.5f);
  }

  // Waits for the video to appear before waiting for it to go; otherwise the second wait could
  // pass before the video had begun. The last pause lets the reward take effect.
  void WatchVideo(std::string_view button) {
    driver().Tap(button);
    driver().Until("LocalVideo", Driver::kPatience);
    driver().Absent("LocalVideo", 10);
    driver().Wait(0.5f);
  }

  // The first item of `slots` that the player's rank has reached and that `fits`.
  template <class Fits>
  static const LibShopItem& Shelf(const List<Ref<LibShopSlot>>& slots, Fits fits) {
    // Goes through the slots in order and takes the first match, so the result is the same on each
    // run. Items above the player's rank are passed over.
    for (const Ref<LibShopSlot>& slot : slots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        if (item->unlockRank <= profile().rank().value && fits(*item)) {
          return *item;
        }
      }
    }
    // Reaching this means that the library has no fitting item for this rank; the test ends
    // instead of going on with made-up goods.
    Fail("No shelf holds such an item");
  }

  // The goods of a shelf of the daily shop, or of `slots`, that gives gold away.
  static Ref<ShopDailyItemProfile> FreeShelf(const List<Ref<LibShopSlot>>* slots = nullptr) {
    const List<Ref<LibShopSlot>>& shelf = slots ? *slots : library().shop->shopSlots;
    // An item counts as free with no price at all or with a price of 0. The slot made from it has
    // no price in either case, and keeps the shelf's amount of gold.
    const LibShopItem& item = Shelf(shelf, [](const LibShopItem& each) {
      return each.type == ShopItemType::CURRENCY && each.currency->type == CurrencyType::GOLD &&
             (!each.price || each.price->value == 0);
    });
    return Free(CurrencyType::GOLD, item.currency->value);
  }

  // The fewest pieces of a unit of the shelf's rarity, at the shelf's price.
  template <class Unit>
  static Ref<ShopDailyItemProfile> Pieces(const LibShopItem& item, const List<Ref<Unit>>& units,
                                          CurrencyType type) {
    // Takes the first unit of the right rarity; FindIndex gives a negative number when there is
    // none, which the check below catches before it is used as an index.
    const int index =
        units.FindIndex([&](const Ref<Unit>& unit) { return unit->rarity == item.towerRarity; });
    Check(index >= 0, "No unit of the shelf's rarity");
    // The shelf's price is for one piece, so it is multiplied: with a price of 20 and a towerMin
    // of 3 the slot holds 3 pieces for 60.
    return Goods(type, item.towerMin, units[index]->id,
                 MakeCurrency(item.price->type, item.price->value * item.towerMin));
  }

  // Knows two balances: everything but gold is answered with the crystals, so it should be asked
  // about these two alone.
  static int Held(CurrencyType type) {
    return type == CurrencyType::GOLD ? profile().gold().value : profile().crystal().value;
  }

  FaultyProxy proxy;
};

// The daily row holds two free slots and a priced one, so the badge starts at 2. The clan row has
// a free slot too, which must not be counted.
TEST_F(ShopMenuTest, TheBadgeCountsTheFreeDailySlotsThatAreLeft) {
  EnterMenu();
  const Ref<LibCurrency> price = MakeCurrency(CurrencyType::GOLD, 5);
  const Ref<ShopDailyItemProfile> free = FreeShelf();
  const int given = free->product->value;
  // The server gives a slot only what that slot of its shelf holds.
  const Ref<ShopDailyItemProfile> clanFree = FreeShelf(&library().shop->shopClans);
  const int clanGiven = clanFree->product->value;
  ShowShop(
      {free, FreeShelf(), Goods(CurrencyType::GOLD, 300, 0, price)},
      {clanFree, Goods(CurrencyType::GEAR, 5, 0, price), Goods(CurrencyType::GOLD, 70, 0, price)});
  driver().Expect("shopBadge", "2");

  // A free slot is taken before the server's answer, under its number.
  const int gold = profile().gold().value;
  driver().Tap("ShopDailyItem[0]");
  // Checked without a wait, because the slot is marked as taken at the tap and not when the answer
  // comes.
  EXPECT_TRUE(daily()[0]->buy);
  driver().Expect("shopBadge", "1");
  driver().Tap("ShopClanDailyItem[0]");
  EXPECT_TRUE(clan()[0]->buy);
  // Both gifts are awaited as one sum, as it doesn't matter which answer comes first.
  Await([&] { return profile().gold().value == gold + given + clanGiven; });
  const std::vector<std::string> sent = proxy.Requests("/currency/add");
  ASSERT_THAT(sent, SizeIs(2));
  // The number is the slot's place counted from 1. The clan slot uses the same words, so the
  // requests alone don't tell the two shops apart; the statistics events do.
  EXPECT_THAT(sent[0], HasSubstr(R"("source":"Shop daily item 1")"));
  EXPECT_THAT(sent[1], HasSubstr(R"("source":"Shop daily item 1")"));
  EXPECT_THAT(
      Sent("statistics event"),
      IsSupersetOf(
          {fmt::format("Shop daily buy | Id=1, Product type=GOLD, Product id=0, Product value={}, "
                       "FPS=60",
                       given),
           fmt::format("Clan daily buy | Id=1, Product type=GOLD, Product id=0, Product value={}, "
                       "FPS=60",
                       clanGiven)}));
  // The clan slot does not count, and a taken slot does not sell again.
  driver().Expect("shopBadge", "1");
  driver().Tap("ShopDailyItem[0]");
  driver().Wait(0.5f);
  // Still the two requests from before: the tap on the taken slot has sent nothing.
  EXPECT_THAT(proxy.Requests("/currency/add"), SizeIs(2));
}

// A free slot that the server refuses stays open, and the player hears why.
TEST_F(ShopMenuTest, ARefusedFreeSlotStaysToBeTaken) {
  EnterMenu();
  ShowShop({FreeShelf()}, {});
  driver().Expect("shopBadge", "1");
  const int gold = profile().gold().value;
  // `change` set to false is the server's refusal. It replaces a single answer, so the second try
  // below reaches the real one.
  proxy.Spoil("/currency/add", {.json = Json::Write(CurrencyRes{.change = false})});
  driver().Tap("ShopDailyItem[0]");
  driver().Expect("InfoPopup", "Not paid yet");
  // The slot was marked at the tap, so the refusal has to take the mark back, and the badge counts
  // the slot again.
  EXPECT_FALSE(daily()[0]->buy);
  driver().Expect("shopBadge", "1");
  driver().Tap("InfoPopup/actionButton");
  // The popup has to be gone before the slot beneath it is tapped again.
  driver().Absent("InfoPopup", Driver::kPatience);
  driver().Tap("ShopDailyItem[0]");
  Await([&] { return profile().gold().value > gold; });
  EXPECT_TRUE(daily()[0]->buy);
}

// A slot's goods that the server refuses although the balance covers them stay on sale, and the
// player hears why.
TEST_F(ShopMenuTest, ARefusedPurchaseFromASlotStaysOnSale) {
  EnterMenu();
  // Uses a real shelf and a real unit, since the second try must be accepted by the server.
  const Ref<ShopDailyItemProfile> towers =
      Pieces(Shelf(library().shop->shopSlots,
                   [](const LibShopItem& each) {
                     return each.type == ShopItemType::TOWER && each.price &&
                            each.price->type == CurrencyType::GOLD && each.price->value > 0;
                   }),
             library().towers, CurrencyType::TOWER);
  const int gold = profile().gold().value;
  // With the balance covering the price, the refusal can come from the server alone and not from
  // the shop's own question about missing gold.
  ASSERT_GE(gold, towers->price->value);
  ShowShop({towers}, {});
  // A refusal that brings the balance the player already has, so the gold must look untouched
  // afterwards.
  const auto refuseWithBalance = [&](int balance) {
    proxy.Spoil("/shop/buy", {.json = Json::Write(ShopBuyRes{
                                  .priceCurrency = MakeCurrency(CurrencyType::GOLD, balance)})});
  };

  refuseWithBalance(gold);
  driver().Tap("ShopDailyItem[0]");
  Confirm("/shop/buy");
  driver().Expect("InfoPopup", "Not paid yet");
  EXPECT_FALSE(daily()[0]->buy);
  EXPECT_EQ(profile().gold().value, gold);
  driver().Tap("InfoPopup/actionButton");
  driver().Absent("InfoPopup", Driver::kPatience);

  // No answer is replaced this time, so the same slot sells and the price is taken once.
  driver().Tap("ShopDailyItem[0]");
  Confirm("/shop/buy");
  EXPECT_TRUE(daily()[0]->buy);
  EXPECT_EQ(profile().gold().value, gold - towers->price->value);
}

TEST_F(ShopMenuTest, TheClanRefreshesFollowTheListOfOnePeriod) {
  EnterMenu();
  // The number of refreshes made in the period picks the step from this list: 0 gives the video, 1
  // the price of 50, and from 2 on there is nothing left.
  library().shop->clanRefreshPricesList = {
      ClanRefresh(ShopClanRefreshType::ADD),
      ClanRefresh(ShopClanRefreshType::PRICE, MakeCurrency(CurrencyType::CRYSTAL, 50))};
  // Exactly the price of the second step, so the balance ends at 0 when it is paid.
  profile().ReplaceCrystal(50);
  struct Case {
    int count;
    bool ad, paid;
  };
  // The count of 5 lies well past the end of the list and must hide both buttons just as 2 does.
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    ShopExtension::SetClanRefreshCount(contexts(), c.count);
    driver().Wait(0.1f);
    EXPECT_EQ(Shown(page(), "clanRefreshAds"), c.ad) << c.count;
    EXPECT_EQ(Shown(page(), "clanRefresh"), c.paid) << c.count;
  }

  // The video, then the price: each rolls the clan shop anew.
  ShopExtension::SetClanRefreshCount(contexts(), 0);
  driver().Tap("shopTab");
  // Holding a Ref keeps the old slot alive, so its address can't be given to a new one and
  // comparing the pointers tells whether the shop was rolled anew.
  Ref<ShopDailyItemProfile> first = clan()[0];
  WatchVideo("clanRefreshAds");
  EXPECT_EQ(profile().clanShopRefresh().value, 1);
  EXPECT_NE(clan()[0].get(), first.get());
  // The video used up step 0, so the page now offers step 1 with its price.
  driver().Expect("clanRefreshPrice", "50");

  first = clan()[0];
  driver().Tap("clanRefresh");
  Confirm("/currency/minus");
  EXPECT_THAT(proxy.Requests("/currency/minus")[0], HasSubstr(R"("source":"Clan Refresh")"));
  EXPECT_EQ(profile().clanShopRefresh().value, 2);
  EXPECT_EQ(profile().crystal().value, 0);
  EXPECT_NE(clan()[0].get(), first.get());
  // Both steps are used, so neither button may stay.
  driver().Absent("clanRefresh", 1);
  driver().Absent("clanRefreshAds", 1);
}

TEST_F(ShopMenuTest, TheClanRefreshForAPriceAsksForCrystalsWhenShort) {
  EnterMenu();
  // The list begins with the price, so the very first refresh costs crystals and no video comes
  // before it.
  library().shop->clanRefreshPricesList = {
      ClanRefresh(ShopClanRefreshType::PRICE, MakeCurrency(CurrencyType::CRYSTAL, 50))};
  // One crystal short of the 50.
  profile().ReplaceCrystal(49);
  ShopExtension::SetClanRefreshCount(contexts(), 0);
  driver().Tap("shopTab");
  driver().Tap("clanRefresh");
  driver().Expect("DialogPopup/headerText", Localize("str_no_crystal_title"));
  driver().Tap("DialogPopup/acceptButton");
  driver().Wait(1);
  EXPECT_TRUE(global().moveToShop().crystal);
  EXPECT_FALSE(global().moveToShop().gold);
  EXPECT_TRUE(proxy.Requests("/currency/minus").empty());
  // A refresh that wasn't paid for must not use up a step of the period.
  EXPECT_EQ(profile().clanShopRefresh().value, 0);
}

TEST_F(ShopMenuTest, TheCrystalBannerTellsOfAHolidayOrOfAFirstPurchase) {
  EnterMenu();
  List<std::int32_t> all;
  List<std::int32_t> allButOne;
  for (const Ref<LibShopCrystal>& pack : library().shop->shopCrystals) {
    // `all` is empty only at the first pack, so that one is left out of allButOne. With the ids 1,
    // 2 and 3, the lists become 1, 2, 3 and 2, 3.
    if (!all.empty()) {
      allButOne.push_back(pack->id);
    }
    all.push_back(pack->id);
  }
  struct Case {
    HolidayType holiday;
    List<std::int32_t> bought;
    const char* banner;  // none: hidden
  };
  // A holiday's promotion comes before the first purchase and doesn't need a pack that is still
  // unbought. Without a holiday, a single unbought pack is enough for the other text, and with
  // none left the banner hides.
  const Case cases[] = {
      {HolidayType::HALLOWEEN, all, "str_shop_rubies_promo"},
      {HolidayType::CRYSTAL_MADNESS, {}, "str_shop_rubies_promo"},
      {HolidayType::NONE, allButOne, "str_shop_rubies_1st_buy"},
      {HolidayType::NONE, all, nullptr},
  };
  for (const Case& c : cases) {
    profile().ReplaceHoliday(c.holiday);
    profile().ReplaceCrystalBuy(c.bought);
    // The page is asked directly, so the banner is checked without waiting for a refresh from
    // elsewhere.
    page().Refresh();
    const std::string what = EnumName(c.holiday) + " " + std::to_string(c.bought.count());
    // A hidden banner where one was expected ends the test, as its text would mean nothing.
    ASSERT_EQ(Shown(page(), "crystalsBanner"), c.banner != nullptr) << what;
    if (c.banner) {
      EXPECT_EQ(page().node().Find("crystalsText")->Require<Label>().text(), Localize(c.banner))
          << what;
    }
  }
}

// The one that a daily slot gives away.
int FreeDailyChest(const LibShop& shop) {
  for (const Ref<LibShopSlot>& slot : shop.shopSlots) {
    for (const Ref<LibShopItem>& item : slot->items) {
      // Looks for a price of 0 and returns the id of the chest itself, not that of the slot or the
      // item.
      if (item->currency->type == CurrencyType::CHEST && item->price->value == 0) {
        return item->currency->id;
      }
    }
  }
  Fail("No daily slot gives a chest away");
}

// The priced slot holds two chests for its one price: both open.
TEST_F(ShopMenuTest, ADailyChestOpensForItsPriceOrFreeAndOnlyShowsWhatItHoldsOnceTaken) {
  EnterMenu();
  const int chest = FreeDailyChest(*library().shop);
  // Needs a chest item with a count above 1, so that the count in the request differs from that of
  // a single chest, and with a price that the player can pay.
  const LibShopItem& sold = Shelf(library().shop->shopSlots, [&](const LibShopItem& each) {
    return each.currency && each.currency->type == CurrencyType::CHEST &&
           each.currency->value > 1 && each.price && each.price->value > 0 &&
           each.price->value <= Held(each.price->type);
  });
  const LibCurrency& price = *sold.price;
  const int balance = Held(price.type);
  // The priced chests are in slot 0 and the free one in slot 1; the rows below rely on these
  // places.
  ShowShop({Goods(CurrencyType::CHEST, sold.currency->value, sold.currency->id, sold.price),
            Free(CurrencyType::CHEST, 1, chest)},
           {});
  struct Case {
    int slot;
    std::optional<std::string> price;  // none: free
  };
  const Case cases[] = {{0, std::to_string(price.value)}, {1, std::nullopt}};
  for (const Case& c : cases) {
    // Taken anew in each row, so the wait below is for this row's request and not for the one
    // before.
    const std::size_t opened = proxy.Requests("/chest/open").size();
    const std::string card = "ShopDailyItem[" + std::to_string(c.slot) + "]";
    driver().Tap(card);
    driver().Until("ChestInfoPopup/openButton", Driver::kPatience);
    if (c.price) {
      driver().Expect("ChestInfoPopup/priceText", *c.price);
    } else {
      driver().Absent("ChestInfoPopup/priceContainer", 1);
    }
    driver().Tap("ChestInfoPopup/openButton");
    Await([&] { return proxy.Requests("/chest/open").size() > opened; });
    // How many taps it takes depends on what the chests hold, so the loop goes on until the popup
    // is gone. The limit of 20 keeps a stuck popup from holding the test forever.
    for (int tap = 0; tap < 20 && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
      driver().Tap("ChestOpenInfoPopup/nextButton");
      driver().Wait(1);
    }
    EXPECT_TRUE(daily()[c.slot]->buy) << c.slot;

    // Taken, it only shows what it holds.
    driver().Tap(card);
    driver().Until("ChestInfoPopup/titleText", Driver::kPatience);
    // Without buttons a taken slot can't be opened or paid for a second time.
    driver().Absent("ChestInfoPopup/buttonsContainer", 1);
    driver().Back();
    driver().Absent("ChestInfoPopup", Driver::kPatience);
  }
  const std::vector<std::string> sent = proxy.Requests("/chest/open");
  ASSERT_THAT(sent, SizeIs(2));
  // One request covers both the count and the whole price, so the chests aren't paid for one by
  // one.
  EXPECT_THAT(sent[0], HasSubstr(fmt::format(R"("count":{},"price":{})", sold.currency->value,
                                             Json::Write(price))));
  EXPECT_THAT(sent[1], HasSubstr(R"("count":1,"price":null)"));
  // Not an equality, because the opened chests may have given back some of the currency that was
  // paid.
  EXPECT_GE(Held(price.type), balance - price.value);
}

TEST_F(ShopMenuTest, TheDailyRefreshForAVideoComesBackAfterItsHours) {
  EnterMenu();
  // Set before the video is watched, as the time of the next refresh is worked out from it then.
  library().shop->refreshButtonHours = 4;
  driver().Tap("shopTab");
  const Ref<ShopDailyItemProfile> first = daily()[0];
  WatchVideo("dailyItemsRefreshButton");
  EXPECT_NE(daily()[0].get(), first.get());
  EXPECT_TRUE(profile().shopDailyItemsRefresh().value);
  const double hours =
      (profile().shopDailyItemsRefreshDate().value - TimeUtils::ServerNow()).totalHours();
  // The allowance of 0.01 hours is 36 seconds, which covers the time that passes between the
  // refresh and this reading.
  EXPECT_NEAR(hours, 4, 0.01);
  driver().Until("dailyItemsRefreshTimer", 1);
  driver().Absent("dailyItemsRefreshButton", 1);

  // Moves to about a minute before the end, where the button must still be away. The two minutes
  // added below then go about one minute past it.
  driver().clock().Advance(TimeSpan::FromHours(hours) - TimeSpan::FromMinutes(1));
  driver().Wait(1);
  driver().Absent("dailyItemsRefreshButton", 1);
  driver().clock().Advance(TimeSpan::FromMinutes(2));
  driver().Until("dailyItemsRefreshButton", Driver::kPatience);
  driver().Absent("dailyItemsRefreshTimer", 1);
  // The mark of the used refresh is cleared once the time is over, not just hidden behind the
  // button.
  EXPECT_FALSE(profile().shopDailyItemsRefresh().value);
}

// A tower bought in the daily shop counts as an obtained unit of its rarity; a clan defender does
// not.
TEST_F(ShopMenuTest, ABoughtDailyTowerCountsForTheQuests) {
  EnterMenu();
  const LibShop& shop = *library().shop;
  // Makes the test for one kind of unit. The inner lambda copies `type`, so it stays valid after
  // the outer one has returned.
  const auto pricedUnit = [](ShopItemType type) {
    return [type](const LibShopItem& each) {
      return each.type == type && each.price && each.price->type == CurrencyType::GOLD &&
             each.price->value > 0;
    };
  };
  const Ref<ShopDailyItemProfile> towers =
      Pieces(Shelf(shop.shopSlots, pricedUnit(ShopItemType::TOWER)), library().towers,
             CurrencyType::TOWER);
  const Ref<ShopDailyItemProfile> defenders =
      Pieces(Shelf(shop.shopClans, pricedUnit(ShopItemType::DEFENDER)), library().defenders,
             CurrencyType::DEFENDER);
  const Ref<LibTower> tower = library().GetTower(towers->product->id);
  // A quest for units of the bought tower's rarity. Its goal of 10 is well above the expected
  // count of 1, so the quest stays unfinished during the test.
  const auto counted = MakeRef<LibQuest>();
  counted->valueType = QuestValueType::OBTAIN_UNIT;
  counted->valueId = static_cast<int>(tower->rarity);
  counted->value = 10;
  const auto quest = MakeRef<QuestProfile>(counted);
  profile().quests().dailyQuests.push_back(quest);
  // The gold must cover both purchases, since the second one follows without a refill.
  ASSERT_GE(profile().gold().value, towers->price->value + defenders->price->value);
  ShowShop({towers}, {defenders});

  driver().Tap("ShopDailyItem[0]");
  Confirm("/shop/buy");
  EXPECT_TRUE(daily()[0]->buy);
  EXPECT_EQ(quest->value, 1);
  EXPECT_THAT(
      Sent("statistics event"),
      Contains(fmt::format("Shop daily buy | Id=1, Product type=TOWER, Product id={}, "
                           "Product value={}, Price type=GOLD, Price id=0, Price value={}, FPS=60",
                           tower->id, towers->product->value, towers->price->value)));
  driver().Tap("ShopClanDailyItem[0]");
  Confirm("/shop/buy");
  EXPECT_TRUE(clan()[0]->buy);
  // Still the 1 from the tower: the defender bought from the clan slot has added nothing.
  EXPECT_EQ(quest->value, 1);
}

TEST_F(ShopMenuTest, ASlotBeyondTheBalanceAsksAndLeadsToItsCurrency) {
  EnterMenu();
  // Each price is one above the balance set below: 51 against 50 crystals, and 501 against 500
  // gold.
  ShowShop({Goods(CurrencyType::GOLD, 100, 0, MakeCurrency(CurrencyType::CRYSTAL, 51))},
           {Goods(CurrencyType::GEAR, 5, 0, MakeCurrency(CurrencyType::GOLD, 501))});
  profile().ReplaceGold(500);
  profile().ReplaceCrystal(50);
  struct Case {
    const char* card;
    const char* header;
    bool gold;
  };
  const Case cases[] = {{"ShopDailyItem[0]", "str_no_crystal_title", false},
                        {"ShopClanDailyItem[0]", "str_no_gold_title", true}};
  for (const Case& c : cases) {
    driver().Tap(c.card);
    driver().Expect("DialogPopup/headerText", Localize(c.header));
    driver().Tap("DialogPopup/acceptButton");
    driver().Absent("DialogPopup", Driver::kPatience);
    // Both flags are checked in each row, so the second row also proves that the way to the
    // crystals, set by the first, was taken back.
    EXPECT_EQ(global().moveToShop().gold, c.gold) << c.card;
    EXPECT_EQ(global().moveToShop().crystal, !c.gold) << c.card;
  }
  EXPECT_TRUE(proxy.Requests("/shop/buy").empty());
  EXPECT_FALSE(daily()[0]->buy);
  EXPECT_FALSE(clan()[0]->buy);
}

TEST_F(ShopMenuTest, TheOffersHideWhileNoSlotHoldsOne) {
  EnterMenu();
  List<Ref<OfferDisplayed>>& slots = profile().offersDisplay().offersToShow;
  // A copy, because `slots` refers to the profile's own list, which is overwritten below and put
  // back later.
  const List<Ref<OfferDisplayed>> offers = slots;
  ASSERT_FALSE(offers.empty());
  // The list isn't empty but holds no offer, so the section has to look at the entries and not at
  // the count.
  slots = {nullptr, nullptr, nullptr};
  RaiseShopBadge();
  EXPECT_FALSE(Shown(page(), "offersSection"));
  slots = offers;
  RaiseShopBadge();
  EXPECT_TRUE(Shown(page(), "offersSection"));
}

// Under other rules a renewal may bring a different number of slots.
TEST_F(ShopMenuTest, TheRowsAreBuiltAgainWhenTheirCountsChange) {
  // Gathers the slot numbers of the views in the order in which they are found. Numbers start at
  // 1, so a full row of three gives 1, 2, 3.
  const auto views = [this](std::string_view query) {
    std::vector<int> ids;
    for (Node* node : driver().FindAll(query)) {
      if (const ShopDailyItem* item = node->Get<ShopDailyItem>()) {
        ids.push_back(item->SlotId());
      } else if (const ShopClanDailyItem* clanItem = node->Get<ShopClanDailyItem>()) {
        ids.push_back(clanItem->SlotId());
      }
    }
    return ids;
  };
  EnterMenu();
  ShowShop({Free(CurrencyType::GOLD, 1), Free(CurrencyType::GOLD, 2), Free(CurrencyType::GOLD, 3)},
           {Free(CurrencyType::GOLD, 1), Free(CurrencyType::GOLD, 2), Free(CurrencyType::GOLD, 3)});
  EXPECT_THAT(views("ShopDailyItem"), ElementsAre(1, 2, 3));
  EXPECT_THAT(views("ShopClanDailyItem"), ElementsAre(1, 2, 3));

  // Both rows shrink, by different amounts: the daily row from three to one and the clan row from
  // three to two.
  daily() = {Free(CurrencyType::GOLD, 4)};
  clan() = {Free(CurrencyType::GOLD, 5), Free(CurrencyType::GOLD, 6)};
  // The lists were replaced without any notice to the page, so the rows are rebuilt by this
  // refresh.
  RaiseShopBadge();
  EXPECT_THAT(views("ShopDailyItem"), ElementsAre(1));
  EXPECT_THAT(views("ShopClanDailyItem"), ElementsAre(1, 2));
  const Node& row = *page().node().Find("clansContainer");
  // Counts the children of the container itself, so a leftover view of the old row would be
  // noticed even if the query above had missed it.
  ASSERT_EQ(row.childCount(), 2);
  // Compares the objects, not their contents: the second view must be bound to the new slot and
  // not to an old one with the same number.
  EXPECT_EQ(row.child(1).Require<ShopClanDailyItem>().Profile().get(), clan()[1].get());
}

}  // namespace
}  // namespace qx
