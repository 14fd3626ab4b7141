// The shop's catalogue cards: what a crystal pack shows by its doubling and the holiday, a purchase
// of each kind against the server, the battle-pass offer, the holiday shop and the battle tab's
// ways into it.
#include "meta/shop/shop_items.h"

#include <fmt/ranges.h>

#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_holiday.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "engine/assets/template_library.h"
#include "engine/serial/json.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "meta/shop/first_buy_bonus_popup.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_holiday_popup.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// An index into shopCrystals, not an id: wherever the profile or an order names the pack, the
// tests use pack->id.
constexpr int kPouch = 2;  // the third crystal pack: 1000 crystals, popular
// The tests count the requests to this path and replace its next answer through NoBonusNext.
constexpr char kFirstBuyBonus[] = "/shop/getFirstBuyBonus";

// The cards are built from their templates under the running menu's canvas, so a test can reach
// their parts directly or through the driver's queries. A test sets the profile first and then
// calls Init. What the player's tap sends is read back from `proxy`, and what the server answered
// is read from the profile.
class ShopItemsTest : public MenuTest {
 protected:
  // A constructor's body runs after all members are built, so `proxy` already exists here although
  // it is declared last. It is in the way of the traffic before a test calls EnterMenu.
  ShopItemsTest() { ThroughProxy(proxy); }

  // The live library, not a copy: a test that edits a record here changes what the cards and the
  // purchase code read.
  static LibShop& shop() { return *global().library().library->shop; }

  // Needs EnterMenu to have run, since the menu's canvas is the parent. T has to sit on the root
  // of the template; for a view deeper down, the battle-pass test searches the children instead.
  // Each call adds one more instance to the canvas.
  template <class T>
  T& Make(std::string_view key) {
    Node& canvas = driver().Until("menuCanvas", 1);
    return Service<TemplateLibrary>().Get(key).Instantiate(canvas).Require<T>();
  }

  // Also finds parts that are switched off, which the tests of hidden marks rely on. A missing
  // part stops with its name instead of a null dereference.
  static Node& Part(const Behaviour& view, std::string_view name) {
    Node* part = view.node().Find(name);
    Check(part != nullptr, "No {}", name);
    return *part;
  }
  // Reads the text whether or not the label is shown, so the tests can check what a hidden label
  // holds.
  static std::string TextOf(const Behaviour& view, std::string_view name) {
    return Part(view, name).Require<Label>().text();
  }
  // Looks at the part's own switch and ignores its parents, so the answer holds for a card whose
  // surroundings are hidden.
  static bool Shown(const Behaviour& view, std::string_view name) {
    return Part(view, name).activeSelf();
  }
  // Emits the click on the card's own button, so it doesn't matter what else lies over the card on
  // the canvas.
  static void Tap(const Behaviour& view) { Part(view, "button").Require<Button>().onClick.Emit(); }

  // Returns once the store step is over, which is before the server's part of a purchase is done.
  // A caller that checks balances or ownership has to wait for those itself.
  void Answer(bool confirm) {
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap(confirm ? "LocalStore/acceptButton" : "LocalStore/cancelButton");
    Await([] { return !IAPManager::Instance().isPending(); });
  }
  // Replaces one answer, so it is called before each confirmed purchase whose bonus should bring
  // nothing. With an empty award list, no bonus award mixes into the balances that the tests add
  // up.
  void NoBonusNext() {
    proxy.Spoil(kFirstBuyBonus, {.json = Json::Write(ShopGetFirstBuyBonusRes{.awards = {}})});
  }
  // Waits for the popup to go, not for the server's answer; the callers then wait for a balance or
  // a request.
  void Confirm() {
    driver().Tap("BuyPopup/buyButton");
    driver().Absent("BuyPopup", 2);
  }

  // Requests(path) gives the bodies sent to a path in their order, and Spoil puts a prepared
  // answer in place of the server's.
  FaultyProxy proxy;
};

// One card goes through all rows, so Init has to switch parts off as well as on. The two doublings
// multiply: a new player's pack of 1000 shows 2000, and in the Valentine holiday 1000 * 2 * 2 =
// 4000. A pack bought before shows 2000 in the crystal madness, from the holiday alone.
TEST_F(ShopItemsTest, ACrystalPackCountsDoubleForItsFirstPurchaseAndForTwoHolidays) {
  EnterMenu();
  struct Case {
    HolidayType holiday;
    bool boughtBefore;
    const char* crystals;
    const char* label;  // "" when it is left as it was
    const char* ribbon;
    // One flag for xBonus, crystalBaseText and xBonusPanelText, which are shown or hidden
    // together.
    bool bonusObjects;
  };
  // The table below keeps c_str() pointers into this string and the next, so both must be declared
  // before it and stay unchanged while it is in use.
  const std::string doubled = Localize("str_first_buy_bonus", 1000);
  // The crystal madness uses this ribbon too, whatever the key says.
  const std::string holiday = Localize("str_valentine_bonus_ribbon");
  // Halloween stands for a holiday that doubles nothing: its 2000 comes from the first purchase,
  // as the ribbon shows. In the Valentine row both doublings apply, and the holiday's ribbon is
  // the one shown.
  const Case cases[] = {
      {HolidayType::NONE, true, "1000", "", "", false},
      {HolidayType::NONE, false, "2000", "x2", doubled.c_str(), true},
      {HolidayType::HALLOWEEN, false, "2000", "x2", doubled.c_str(), true},
      {HolidayType::CRYSTAL_MADNESS, true, "2000", "x2", holiday.c_str(), true},
      {HolidayType::VALENTINE, false, "4000", "x4", holiday.c_str(), true},
  };
  ShopCrystalItem& card = Make<ShopCrystalItem>("ShopCrystalItem");
  const Ref<LibShopCrystal> pack = shop().shopCrystals[kPouch];
  // The checks of the popular mark below mean nothing for a pack that doesn't carry it.
  ASSERT_TRUE(pack->popular);
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.holiday) + (c.boughtBefore ? " bought" : " new"));
    profile().ReplaceHoliday(c.holiday);
    // crystalBuy lists the ids of packs bought before; a pack's id in it ends the doubling of the
    // first purchase.
    profile().ReplaceCrystalBuy(c.boughtBefore ? List<int>{pack->id} : List<int>{});
    // What a bonus leaves alone keeps what it showed.
    Part(card, "xBonusLabelText").Require<Label>().SetText("kept");
    Part(card, "xBonusPanelText").Require<Label>().SetText("kept");
    // The mark is cleared by hand, so finding it on afterwards proves that this Init switched it
    // on, and not the one of an earlier row.
    Part(card, "popular").SetActive(false);
    card.Init(contexts(), pack);

    EXPECT_EQ(TextOf(card, "crystalText"), c.crystals);
    // *c.label is the first character, which is zero for an empty string, so such a row expects
    // the text put in before Init.
    EXPECT_EQ(TextOf(card, "xBonusLabelText"), *c.label ? c.label : "kept");
    EXPECT_EQ(TextOf(card, "xBonusPanelText"), *c.ribbon ? c.ribbon : "kept");
    EXPECT_EQ(Shown(card, "xBonus"), c.bonusObjects);
    EXPECT_EQ(Shown(card, "crystalBaseText"), c.bonusObjects);
    EXPECT_EQ(Shown(card, "xBonusPanelText"), c.bonusObjects);
    // The undoubled amount is written in every row, also where the label is hidden.
    EXPECT_EQ(TextOf(card, "crystalBaseText"), "1000");
    EXPECT_EQ(Shown(card, "popular"), !c.bonusObjects);
    // The two holidays that double share the glow and the colour of the figure, while the hearts
    // and the sparks belong to one of them each.
    const bool holidayBonus =
        c.holiday == HolidayType::VALENTINE || c.holiday == HolidayType::CRYSTAL_MADNESS;
    EXPECT_EQ(Shown(card, "holidayGlow"), holidayBonus);
    EXPECT_EQ(Shown(card, "valentineHearts"), c.holiday == HolidayType::VALENTINE);
    EXPECT_EQ(Shown(card, "madnessSparks"), c.holiday == HolidayType::CRYSTAL_MADNESS);
    // Compares two truths: the figure has this colour exactly when a holiday doubles the pack. The
    // other rows may have any other colour.
    EXPECT_EQ(Part(card, "crystalText").Require<Label>().color() == Color::Rgb(0xffd23f),
              holidayBonus);
  }
  // Price and name don't depend on the holiday or the bonus, so one look after the last row is
  // enough.
  driver().Expect("ShopCrystalItem/priceText", "$9.99");
  driver().Expect("ShopCrystalItem/nameText", Localize(pack->title));
}

// The marks of a pack take rooms of their own: none covers the pack's picture, its figures or
// another mark, and all stay on the card. A new player's pack shows the bonus and the doubling; a
// popular pack that was bought keeps its mark beside the bonus that is still to come, and when a
// holiday doubles it again.
TEST_F(ShopItemsTest, ACrystalPacksMarksLeaveItsPictureAndFiguresInSight) {
  EnterMenu();
  // Without an active bonus in the library, the rows that expect firstBuyBonusBadge could not
  // hold.
  ASSERT_TRUE(shop().firstBuyBonus->active);
  const Ref<LibShopCrystal> pack = shop().shopCrystals[kPouch];
  struct Case {
    // The bonus is one for the whole player, whereas boughtBefore is about this pack; the third
    // row needs them apart.
    bool bonusTaken;
    bool boughtBefore;
    HolidayType holiday;
    std::vector<std::string_view> marks;
  };
  // Nothing on the card is reset between the rows, unlike in the test above, so a part that Init
  // leaves alone carries over from the row before. Keep that in mind when adding or moving a row.
  const Case cases[] = {
      {false, false, HolidayType::NONE, {"firstBuyBonusBadge", "xBonus"}},
      {true, true, HolidayType::NONE, {"popular"}},
      {false, true, HolidayType::NONE, {"firstBuyBonusBadge", "popular"}},
      {true, true, HolidayType::CRYSTAL_MADNESS, {"xBonus", "popular"}},
  };
  ShopCrystalItem& card = Make<ShopCrystalItem>("ShopCrystalItem");
  // Screen rectangles put parts with different parents into one space, where they can be compared.
  const auto rect = [&](std::string_view name) {
    return Part(card, name).Require<RectTransform>().screenRect();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}", fmt::join(c.marks, " ")));
    profile().ReplaceFirstBuyBonus(c.bonusTaken);
    profile().ReplaceCrystalBuy(c.boughtBefore ? List<int>{pack->id} : List<int>{});
    profile().ReplaceHoliday(c.holiday);
    card.Init(contexts(), pack);
    // Init has just changed texts and switched parts, so the layout gets some time to follow
    // before any rectangle is read.
    driver().Wait(0.2f);
    // These four are on the card in every row. The two texts that come with a doubling are added
    // below when they are switched on, since a hidden text can't be covered.
    std::vector<std::string_view> parts = {"crystalIcon", "crystalText", "priceText", "nameText"};
    for (const std::string_view shown : {"crystalBaseText", "xBonusPanelText"}) {
      if (Shown(card, shown)) {
        parts.push_back(shown);
      }
    }
    const Rect bounds = rect("button");
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      // Stops the test here, because the rectangle of a mark that isn't shown would make the
      // checks below pass or fail for no reason.
      ASSERT_TRUE(Part(card, c.marks[i]).activeInTree()) << c.marks[i];
      const Rect mark = rect(c.marks[i]);
      for (const std::string_view part : parts) {
        EXPECT_FALSE(mark.Overlaps(rect(part))) << c.marks[i] << " covers " << part;
      }
      // Starting at i + 1 compares each pair of marks once and never a mark with itself.
      for (std::size_t j = i + 1; j < c.marks.size(); ++j) {
        EXPECT_FALSE(mark.Overlaps(rect(c.marks[j]))) << c.marks[i] << " covers " << c.marks[j];
      }
      // The edges count as inside, so a mark may lie flush with the border of the button, which
      // stands for the whole card.
      EXPECT_TRUE(mark.min().x >= bounds.min().x && mark.max().x <= bounds.max().x &&
                  mark.min().y >= bounds.min().y && mark.max().y <= bounds.max().y)
          << c.marks[i] << " leaves the card";
    }
  }
}

// Follows one pack through a cancel, a first purchase and a second. From a balance of C the first
// brings 2000 and the second 1000, so the end is C + 3000.
TEST_F(ShopItemsTest, ACrystalPurchaseIsDoubledOnceAndTakesTheServersBalance) {
  EnterMenu();
  ShopCrystalItem& card = Make<ShopCrystalItem>("ShopCrystalItem");
  const Ref<LibShopCrystal> pack = shop().shopCrystals[kPouch];
  card.Init(contexts(), pack);
  const int crystals = profile().crystal().value;

  // A cancel asks the server for nothing.
  Tap(card);
  Answer(false);
  // Gives a wrongly sent request time to appear; checking at once would pass even if one were
  // about to go out.
  driver().Wait(0.5f);
  EXPECT_THAT(proxy.Requests("/currency/get"), IsEmpty());
  EXPECT_THAT(profile().crystalBuy().value, IsEmpty());

  NoBonusNext();
  Tap(card);
  Answer(true);
  // The id in crystalBuy shows that the purchase was recorded. The balance comes by a request of
  // its own, so the wait after this lets it arrive.
  Await([&] { return profile().crystalBuy().value.Contains(pack->id); });
  driver().Wait(0.5f);
  EXPECT_EQ(profile().crystal().value, crystals + 2000);
  EXPECT_THAT(proxy.Requests(kFirstBuyBonus), SizeIs(1));
  // The card no longer doubles.
  EXPECT_EQ(TextOf(card, "crystalText"), "1000");
  EXPECT_FALSE(Shown(card, "xBonus"));
  EXPECT_FALSE(Shown(card, "crystalBaseText"));

  NoBonusNext();
  Tap(card);
  Answer(true);
  // The pack's id is in crystalBuy since the first purchase and can't signal the second. The
  // second balance request does.
  Await([&] { return proxy.Requests("/currency/get").size() == 2; });
  driver().Wait(0.5f);
  EXPECT_EQ(profile().crystal().value, crystals + 3000);
  // Buying the pack twice must not list its id twice.
  EXPECT_THAT(profile().crystalBuy().value, ElementsAre(pack->id));
  const std::vector<std::string> orders = proxy.Requests("/payments/test");
  ASSERT_THAT(orders, SizeIs(2));
  // The closing quote in the pattern matters: "CRYSTAL" with its quotes doesn't match
  // "CRYSTAL_X2", so the two orders can't be mistaken for each other.
  EXPECT_THAT(orders[0], HasSubstr(R"("type":"CRYSTAL_X2")"));
  EXPECT_THAT(orders[1], HasSubstr(R"("type":"CRYSTAL")"));
}

// Three tries on one card: a crystal too few, exactly the price, and a purchase that the server
// turns down.
TEST_F(ShopItemsTest, AGoldPackNeedsItsPriceInCrystalsAndSendsItsPlaceInTheList) {
  EnterMenu();
  ShopGoldItem& card = Make<ShopGoldItem>("ShopGoldItem");
  // A reference into the library, so the new id below reaches the card and the statistics. It has
  // to be set before Init.
  LibShopGold& pack = *shop().shopGolds[0];
  pack.id = 77;  // the place is sent, not the id
  card.Init(contexts(), shop().shopGolds[0], 0);
  driver().Expect("ShopGoldItem/goldText", std::to_string(pack.gold));
  driver().Expect("ShopGoldItem/crystalText", std::to_string(pack.crystalPrice));

  // One crystal short: the question that leads to the crystal packs.
  const int crystals = pack.crystalPrice;
  // The price is 50, so 49 crystals must lead to the question and 50, further down, to the
  // confirmation.
  profile().ReplaceCrystal(crystals - 1);
  Tap(card);
  driver().Expect("DialogPopup/headerText", "Not enough crystals");
  driver().Tap("DialogPopup/acceptButton");
  Await([] { return global().moveToShop().crystal; });
  // The menu turns to the shop, and closes what stands open.
  driver().Wait(0.5f);
  // The way leads to the crystals that are missing, not to the gold the player wanted.
  EXPECT_FALSE(global().moveToShop().gold);
  driver().Absent("DialogPopup", 2);
  EXPECT_THAT(proxy.Requests("/shop/goldBuy"), IsEmpty());

  // Exactly the price: the confirmation, and the server's balances.
  profile().ReplaceCrystal(crystals);
  const int gold = profile().gold().value;
  Tap(card);
  driver().Expect("BuyPopup/goldText", Localize("str_buy_gold_body", pack.gold));
  Confirm();
  Await([&] { return profile().gold().value == gold + pack.gold; });
  // 50 crystals less the price of 50.
  EXPECT_EQ(profile().crystal().value, 0);
  ASSERT_THAT(proxy.Requests("/shop/goldBuy"), SizeIs(1));
  // The request carries the place 0 while the event below carries the id 77, which shows that the
  // two are kept apart.
  EXPECT_THAT(proxy.Requests("/shop/goldBuy")[0], HasSubstr(R"("id":0)"));
  EXPECT_THAT(Sent("statistics event"),
              testing::Contains(HasSubstr("Shop gold buy | Id=77, Gold=1000, Price=50")));

  // A refusal still sets both balances, without the event.
  proxy.Spoil("/shop/goldBuy", {.json = Json::Write(ShopGoldBuyRes{.gold = 7, .crystal = 900})});
  // After the refusal the profile must hold 7 gold and 900 crystals. No purchase from a balance of
  // 50 crystals could give these, so they can come from the answer alone.
  profile().ReplaceCrystal(crystals);
  Tap(card);
  Confirm();
  Await([&] { return profile().gold().value == 7; });
  EXPECT_EQ(profile().crystal().value, 900);
  // The one event is that of the successful purchase above.
  EXPECT_THAT(Sent("statistics event"), testing::Contains(HasSubstr("Shop gold buy")).Times(1));
}

TEST_F(ShopItemsTest, AGearPackSendsItsIdAndARefusalChangesNothing) {
  EnterMenu();
  ShopGearItem& card = Make<ShopGearItem>("ShopGearItem");
  const Ref<LibShopGear> pack = shop().shopGears[0];
  card.Init(contexts(), pack, 0);
  driver().Expect("ShopGearItem/gearText", "x" + std::to_string(pack->currency->value));
  const int crystals = profile().crystal().value;
  const int gear = profile().gear().value;
  // With fewer crystals the card would not reach the request that the test is about.
  ASSERT_GE(crystals, pack->price->value);

  // The refusal carries balances of 1 crystal and 999 gear, so applying any part of it would show
  // in the checks below. Here a refusal leaves the balances alone, unlike that of a gold pack.
  ShopBuyRes refused{.priceCurrency = MakeCurrency(CurrencyType::CRYSTAL, 1)};
  refused.addData = Share(CurrencyRes{.currency = MakeCurrency(CurrencyType::GEAR, 999)});
  proxy.Spoil("/shop/buy", {.json = Json::Write(refused)});
  Tap(card);
  Confirm();
  Await([&] { return proxy.Requests("/shop/buy").size() == 1; });
  // The request has gone out, but its answer may still be on the way; the wait gives it time to do
  // harm before the balances are checked.
  driver().Wait(0.5f);
  EXPECT_EQ(profile().crystal().value, crystals);
  EXPECT_EQ(profile().gear().value, gear);

  Tap(card);
  driver().Expect("BuyPopup/gearCountText", "x" + std::to_string(pack->currency->value));
  Confirm();
  Await([&] { return profile().gear().value == gear + pack->currency->value; });
  EXPECT_EQ(profile().crystal().value, crystals - pack->price->value);
  // The first request was the refused one, so this is the second. The product goes out with the
  // pack's id 1, although the library's currency has the id 0.
  EXPECT_THAT(proxy.Requests("/shop/buy")[1],
              HasSubstr(R"("product":{"value":10,"type":"GEAR","id":1})"));
  // The library's own record is left as it was.
  EXPECT_EQ(pack->currency->id, 0);
  EXPECT_THAT(Sent("statistics event"),
              testing::Contains(HasSubstr("Gear crystal buy | Id=1, Gear=10, Price=30")));
}

// The place given to Init, here 1, must come back through the callback together with the same
// record, since the callback is all the card knows of what a tap should do.
TEST_F(ShopItemsTest, AChestCardShowsTheChestAndHandsItsPlaceToTheShop) {
  EnterMenu();
  ShopChestItem& card = Make<ShopChestItem>("ShopChestItem");
  const Ref<LibShopChest> chest = shop().shopChests[1];
  std::vector<int> taps;
  card.Init(contexts(), chest, 1, [&](const Ref<LibShopChest>& tapped, int id) {
    EXPECT_EQ(tapped, chest);
    taps.push_back(id);
  });
  // The name comes from the chest's own record, found by chestId, while the price stands in the
  // shop's entry.
  const Ref<LibChest> record = global().library().library->GetChest(chest->chestId);
  driver().Expect("ShopChestItem/chestNameText", Localize(record->title));
  driver().Expect("ShopChestItem/chestPriceText", std::to_string(chest->price->value));
  driver().Tap("ShopChestItem/button");
  EXPECT_THAT(taps, ElementsAre(1));
}

// Two offers are compared: one whose `popup` names a popup beside it, and one from the bare
// template, which has none and hides although the pass isn't owned.
TEST_F(ShopItemsTest, TheBattlePassOfferIsHiddenWhileOwnedOrWithoutItsPopup) {
  EnterMenu();
  Service<TemplateLibrary>().AddText("pass_sample.xml", R"(<Rect>
      <Include template="ShopBattlePass" popup="passPopup"/>
      <BattlePassBuy name="passPopup"/>
    </Rect>)",
                                     "");
  Node& canvas = driver().Until("menuCanvas", 1);
  // The root of this template is a plain Rect, so the offer is looked for among its children and
  // Make can't be used.
  ShopBattlePass& offer = *Service<TemplateLibrary>()
                               .Get("pass_sample")
                               .Instantiate(canvas)
                               .GetInChildren<ShopBattlePass>();
  ShopBattlePass& bare = Make<ShopBattlePass>("ShopBattlePass");

  profile().ReplaceBattlePassActive(false);
  offer.Init(contexts());
  bare.Init(contexts());
  EXPECT_TRUE(offer.node().activeSelf());
  EXPECT_FALSE(bare.node().activeSelf());
  // The season has an emoji, and a store price.
  EXPECT_TRUE(Shown(offer, "emojiObject"));
  // Any dollar amount will do, as the price belongs to the season and not to this test.
  driver().Expect("pass_sample/priceText", "$*");

  profile().ReplaceBattlePassActive(true);
  offer.Init(contexts());
  EXPECT_FALSE(offer.node().activeSelf());
}

// Uses the menu's own offer, which is connected to the menu's popup, and finds it although its tab
// isn't open.
TEST_F(ShopItemsTest, TheBattlePassOfferGoesAtOnceWhenThePassIsBought) {
  EnterMenu();
  ShopBattlePass& offer = FindClosed<ShopBattlePass>();
  offer.Init(contexts());
  ASSERT_TRUE(offer.node().activeSelf());

  // A cancel leaves the offer and the popup.
  Tap(offer);
  driver().Until("BattlePassBuyPopup/normalButton", Driver::kPatience);
  driver().Tap("BattlePassBuyPopup/normalButton");
  Answer(false);
  EXPECT_TRUE(offer.node().activeSelf());
  EXPECT_TRUE(FindClosed<BattlePassBuyPopup>().isOpen());

  NoBonusNext();
  driver().Tap("BattlePassBuyPopup/normalButton");
  Answer(true);
  // Before the server's pass has come back.
  EXPECT_FALSE(offer.node().activeSelf());
  // Must be checked right after Answer, without a wait: the offer hides on the store's word, while
  // the profile still waits for the server.
  EXPECT_FALSE(profile().battlePassActive().value);
  Await([] { return profile().battlePassActive().value; });
  driver().Absent("BattlePassBuyPopup", 2);
  EXPECT_THAT(proxy.Requests(kFirstBuyBonus), SizeIs(1));
  const std::vector<std::string> orders = proxy.Requests("/payments/test");
  ASSERT_THAT(orders, SizeIs(1));
  EXPECT_THAT(orders[0], HasSubstr(R"("type":"BATTLE_PASS")"));
}

// One popup is filled again for each holiday, which would show cards piling up: after three rounds
// the container must still hold one card for each pack.
TEST_F(ShopItemsTest, TheHolidayShopShowsItsHolidayAndListsEveryPack) {
  EnterMenu();
  ShopHolidayPopup& popup = Make<ShopHolidayPopup>("ShopHolidayPopup");
  const std::pair<HolidayType, const char*> looks[] = {
      {HolidayType::VALENTINE, "holiday_valentine"},
      {HolidayType::CRYSTAL_MADNESS, "holiday_crystal_madness"},
      {HolidayType::NEW_YEAR, "holiday_new_year"}};
  for (const auto& [holiday, art] : looks) {
    profile().ReplaceHoliday(holiday);
    popup.Init(contexts());
    driver().Wait(0.1f);
    EXPECT_EQ(Part(popup, "artImage").Require<Image>().sprite().name(), art);
    EXPECT_EQ(Part(popup, "titleText").Require<Label>().text(),
              Localize(popup.GetHodidayData(holiday)->title));
    EXPECT_TRUE(Shown(popup, "endTimer"));
    // Filled again, not added to.
    EXPECT_EQ(Part(popup, "content").childCount(), shop().shopCrystals.count());
  }
  // A holiday without looks of its own gives null, so the result has to be checked before use.
  EXPECT_EQ(popup.GetHodidayData(HolidayType::NONE), nullptr);

  // Without looks of its own, a holiday keeps those shown before, and every pack is there.
  Service<TemplateLibrary>().AddText("bare_holiday_shop.xml", R"(
    <PopupFrame behaviour="ShopHolidayPopup" stringKey="str_holiday_valentine_title" label="titleText"
                crystalItemPrefab="ShopCrystalItem" crystalsContainer="packs">
      <Image name="artImage" sprite="holiday_halloween" size="400 200"/>
      <Text name="descriptionText" key="str_holiday_halloween_body" style="body"/>
      <Row name="packs" height="460"/>
    </PopupFrame>)",
                                     "");
  // This template gives the popup no looks for any holiday, so the picture written in the template
  // has to survive Init.
  ShopHolidayPopup& bare = Make<ShopHolidayPopup>("bare_holiday_shop");
  profile().ReplaceHoliday(HolidayType::CRYSTAL_MADNESS);
  bare.Init(contexts());
  driver().Wait(0.1f);
  EXPECT_EQ(Part(bare, "artImage").Require<Image>().sprite().name(), "holiday_halloween");
  const Node& packs = Part(bare, "packs");
  // Stops here on a difference, since the loop below indexes both lists by the same number.
  ASSERT_EQ(packs.childCount(), shop().shopCrystals.count());
  for (int i = 0; i < packs.childCount(); ++i) {
    EXPECT_EQ(packs.children()[i]->Require<ShopCrystalItem>().item(), shop().shopCrystals[i]);
  }
  // The madness doubles every pack.
  EXPECT_EQ(packs.children()[0]->Find("crystalText")->Require<Label>().text(),
            std::to_string(shop().shopCrystals[0]->crystal * 4));
}

TEST_F(ShopItemsTest, TheBattleTabLeadsToTheHolidayShopOnlyInItsTwoHolidays) {
  EnterMenu();
  // The empty name matches neither object, so those rows demand that both are absent; the other
  // two demand exactly one.
  const std::pair<HolidayType, const char*> buttons[] = {
      {HolidayType::NONE, ""},
      {HolidayType::HALLOWEEN, ""},
      {HolidayType::NEW_YEAR, ""},
      {HolidayType::VALENTINE, "valentineDayObject"},
      {HolidayType::CRYSTAL_MADNESS, "crystalMadnessObject"}};
  for (const auto& [holiday, shown] : buttons) {
    profile().ReplaceHoliday(holiday);
    // A single step must be enough for the tab to follow a changed holiday.
    driver().Step();
    for (const char* object : {"valentineDayObject", "crystalMadnessObject"}) {
      EXPECT_EQ(driver().FindAll(object).size(), std::string_view(object) == shown ? 1u : 0u)
          << EnumName(holiday) << " " << object;
    }
  }
  // Relies on the loop having ended with the crystal madness; with another last row this button
  // would not be there.
  driver().Tap("crystalMadnessButton");
  driver().Expect("holidayPopup/titleText", Localize("str_holiday_crystal_madness_title"));
  driver().Back();
  driver().Absent("ShopHolidayPopup", 2);

  // The first-buy bonus, until it is received.
  driver().Tap("firstBuyBonusButton");
  driver().Until("FirstBuyBonusPopup", 2);
  driver().Back();
  driver().Absent("FirstBuyBonusPopup", 2);
  // Marks the bonus as received, after which its button has to leave the tab without the menu
  // being opened again.
  profile().ReplaceFirstBuyBonus(true);
  driver().Step();
  driver().Absent("firstBuyBonusObject", 1);
}

}  // namespace
}  // namespace qx
