// The chest popup in the menu: the price test, and the call and answer of every source. The proxy
// answers for the paths that the local server does not have yet, and tells what was sent.
#include "meta/rewards/chest_info_popup.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_currency.h"
#include "data/meta/lib_shop.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chest.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/inbox.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "engine/assets/template_library.h"
#include "engine/serial/json.h"
#include "meta/rewards/chest_clan_war_reward.h"
#include "meta/rewards/chest_results.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::HasSubstr;

// Runs the popup inside the real menu, with every request going through the proxy so that a test
// can read what was sent or replace the answer. `opened` and `ended` count the two callbacks given
// to the popup and add up over all the openings of one test.
class ChestPopupTest : public MenuTest {
 protected:
  // The constructor runs before gtest's SetUp, so the options and the proxy are in place before
  // any test enters the menu.
  ChestPopupTest() {
    // Free chests other than an earned support chest are the cheats' (the server's own tests hold
    // that rule).
    options.cheats = true;
    ThroughProxy(proxy);
  }

  ChestInfoPopup& popup() { return FindClosed<ChestInfoPopup>(); }
  // The first shelf of the daily shop that sells chests for gold at the player's rank.
  static const LibShopItem& ShelfOfChests() {
    // A shelf qualifies when it sells chests, costs a positive amount of gold and is unlocked at
    // the player's rank. The reference points into the library, and the throw below gives a clear
    // message when the data has no such shelf.
    for (const Ref<LibShopSlot>& slot : LibraryOf(contexts()).shop->shopSlots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        if (item->currency && item->currency->type == CurrencyType::CHEST && item->price &&
            item->price->type == CurrencyType::GOLD && item->price->value > 0 &&
            item->unlockRank <= profile().rank().value) {
          return *item;
        }
      }
    }
    throw Error("The daily shop sells no chests for gold");
  }
  int chest() const { return LibraryOf(contexts()).chests[0]->id; }

  // Opens the chest popup, taps `button` and waits until the answer is in.
  void OpenWith(ChestSource source, int count, Ref<LibCurrency> price, int svalue,
                const std::string& button = "openButton") {
    // A null `price` makes the chest free. `svalue` means something different for each source, as
    // the requests below show: the index of a rank reward, the id of a shop offer or the season of
    // the battle pass.
    popup().Init(
        contexts(), chest(), count, source, std::move(price), svalue, true, true,
        [this] { ++opened; }, [this] { ++ended; });
    driver().Tap("ChestInfoPopup/" + button);
    driver().Absent("ChestInfoPopup", Driver::kPatience);
    // The popup is gone before the server has answered, so its absence is not enough. The wait
    // ends when no source is waiting any more, and the pause after it gives the opening time to
    // appear.
    Await([&] { return global().waiting().value == WaitingSource::NONE; });
    driver().Wait(0.5f);
    TapThroughOpening();
  }

  // The opening shows the rewards one tap at a time, and closes after the last.
  void TapThroughOpening() {
    // The limit keeps an opening that does not close from looping without end; the check after the
    // loop then fails. When no opening appears, the loop does not run and the check passes at
    // once.
    for (int tap = 0; tap < kMostTaps && !driver().FindAll("ChestOpenInfoPopup").empty(); ++tap) {
      driver().Tap("ChestOpenInfoPopup/nextButton");
      driver().Wait(1);
    }
    driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  }

  // Answers the next request to `path` with `answer`.
  template <class Answer>
  void AnswerNext(const std::string& path, const Answer& answer) {
    // Has to be called before the tap that sends the request. The request is still recorded, so a
    // test can read it back through `Requests`.
    proxy.Spoil(path, {.json = Json::Write(answer)});
  }

  // Each source below gets its own amount, 7001 to 7005, so the balance afterwards tells which
  // answer was applied.
  static Ref<ChestOpenResult> Result(int gold) { return GoldChestResult(gold); }

  // An upper bound on the taps of one opening. The popup takes one tap for each reward and one
  // more to close, so it must stay above the largest number of rewards plus one.
  static constexpr int kMostTaps = 40;

  FaultyProxy proxy;
  int opened = 0;
  int ended = 0;
};

// The price is tested before anything is sent. Cancelling leads back to the chest popup, and
// accepting closes it and leads to the shop with the missing currency marked.
TEST_F(ChestPopupTest, APriceThatCannotBePaidAsksAndMovesToTheShop) {
  EnterMenu();
  // A count of 2 is needed here, because the second button exists only when there are several
  // chests.
  for (const bool all : {false, true}) {
    popup().Init(contexts(), chest(), 2, ChestSource::OTHER,
                 MakeCurrency(CurrencyType::CRYSTAL, 1'000'000), 0, true, true);
    driver().Tap(all ? "ChestInfoPopup/openAllButton" : "ChestInfoPopup/openButton");
    driver().Expect("DialogPopup/headerText", "Not enough crystals");
    driver().Tap("DialogPopup/cancelButton");
    driver().Absent("DialogPopup", Driver::kPatience);
    // After a cancel the chest popup comes back, so it has to be closed by hand before the next
    // round opens it again.
    driver().Until("ChestInfoPopup", Driver::kPatience);
    driver().Tap("ChestInfoPopup/closeButton");
    driver().Absent("ChestInfoPopup", Driver::kPatience);
  }
  popup().Init(contexts(), chest(), 1, ChestSource::SHOP_CHEST,
               MakeCurrency(CurrencyType::GOLD, 1'000'000), 2, true, true);
  driver().Tap("ChestInfoPopup/openButton");
  driver().Expect("DialogPopup/headerText", "Not enough gold");
  driver().Tap("DialogPopup/acceptButton");
  driver().Absent("ChestInfoPopup", Driver::kPatience);
  driver().Wait(1);
  // Only the currency that was missing is marked: gold here, although the first half of the test
  // ran short of crystals.
  const MoveToShopComponent& move = global().moveToShop();
  EXPECT_TRUE(move.gold);
  EXPECT_FALSE(move.crystal);
  EXPECT_EQ(FindClosed<MainMenuUI>().currentTab(), MainMenuTab::Shop);
  // A price that cannot be paid must not reach the server by either path.
  EXPECT_TRUE(proxy.Requests("/chest/open").empty());
  EXPECT_TRUE(proxy.Requests("/shop/chestBuy").empty());
}

TEST_F(ChestPopupTest, AChestOpensOnTheServerAndTheResultReachesTheProfileOnce) {
  EnterMenu();
  // The chests of a shelf that sells them for gold, at the shelf's price.
  const LibShopItem& shelf = ShelfOfChests();
  // The currency of the shelf names the chest in `id` and the number of chests in `value`; its
  // price is a separate gold amount.
  const LibCurrency& chests = *shelf.currency;
  const int price = shelf.price->value;
  // Grants enough for the purchase and then reads the balance, so `gold` already includes the
  // grant.
  Grant(CurrencyType::GOLD, price);
  const int gold = profile().gold().value;
  popup().Init(
      contexts(), chests.id, chests.value, ChestSource::OTHER,
      MakeCurrency(CurrencyType::GOLD, price), 0, true, true, [this] { ++opened; },
      [this] { ++ended; });
  // A second tap while it closes opens nothing more.
  popup().OnOpen();
  popup().OnOpen();
  driver().Absent("ChestInfoPopup", Driver::kPatience);
  Await([&] { return opened > 0; });
  driver().Wait(1);
  TapThroughOpening();
  // Two taps were made above, and one request must come of them.
  const auto sent = proxy.Requests("/chest/open");
  ASSERT_EQ(sent.size(), 1u);
  // The price is sent as it was given to the popup, not multiplied by the count.
  EXPECT_THAT(sent[0],
              HasSubstr(fmt::format(R"("count":{},"price":{{"value":{},"type":"GOLD","id":0}})",
                                    chests.value, price)));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ended, 1);
  const int chestGold = LibraryOf(contexts()).GetChest(chests.id)->gold;
  // A lower bound, because the chest can give more than its base gold, for example the part that
  // depends on the rank.
  EXPECT_GE(profile().gold().value, gold - price + chestGold);

  // A null price is sent as null, and the counter goes on from the first opening, so 2 is the
  // total for the test.
  OpenWith(ChestSource::RATING, 1, nullptr, 0);
  EXPECT_THAT(proxy.Requests("/chest/open").back(), HasSubstr(R"("count":1,"price":null)"));
  EXPECT_EQ(opened, 2);
}

// Each block prepares an answer, opens the popup with one source and checks both what was sent and
// what the profile holds. The blocks share one profile, so each needs its own gold amount to be
// told apart.
TEST_F(ChestPopupTest, EachSourceAsksItsOwnPathAndAppliesItsAnswer) {
  EnterMenu();
  // The number of keys is taken from the answer as it is, and the second button is what turns into
  // `"all":true`.
  AnswerNext("/coop/openChest", CoopOpenChestRes{.result = Result(7001), .keys = 4});
  OpenWith(ChestSource::COOP, 3, nullptr, 0, "openAllButton");
  EXPECT_THAT(proxy.Requests("/coop/openChest").back(), HasSubstr(R"("all":true)"));
  EXPECT_EQ(profile().coopKeys().value, 4);
  EXPECT_EQ(profile().gold().value, 7001);

  // Both lines of the rank track take their reward through the track, never as a free chest.
  for (const ChestSource source : {ChestSource::PVP_NORMAL, ChestSource::PVP_PAYED}) {
    // The two lines use the same path and the same index and differ in the `payed` flag alone. The
    // lists of taken rewards in the answer replace those in the profile, so the second round has
    // to send both lists.
    const bool payed = source == ChestSource::PVP_PAYED;
    AnswerNext(
        "/pvp/takeReward",
        PvpTakeRewardRes{.rewards = {2},
                         .rewardsPayed = payed ? List<std::int32_t>{2} : List<std::int32_t>{},
                         .data = Share(CurrencyRes{.chestOpenResult = Result(7002)})});
    OpenWith(source, 2, nullptr, 2);
    EXPECT_THAT(proxy.Requests("/pvp/takeReward").back(),
                HasSubstr(payed ? R"("index":2,"payed":true)" : R"("index":2,"payed":false)"));
    EXPECT_EQ(profile().pvpRewards().normal, List<std::int32_t>{2});
  }
  EXPECT_EQ(profile().pvpRewards().payed, List<std::int32_t>{2});

  // The answer holds a result and a currency, both about gold. The balance must end at 7003, the
  // result's number, and not at the 1 of the currency.
  AnswerNext("/shop/chestBuy", ShopChestBuyRes{.result = Result(7003),
                                               .currency = MakeCurrency(CurrencyType::GOLD, 1)});
  OpenWith(ChestSource::SHOP_CHEST, 1, nullptr, 3);
  EXPECT_THAT(proxy.Requests("/shop/chestBuy").back(), HasSubstr(R"("id":3)"));
  EXPECT_EQ(profile().gold().value, 7003);

  // The popup is given just 0 and no message id, yet the request carries "message". The item
  // therefore has to be in the inbox before the popup opens.
  InboxItem item{.id = "message", .type = InboxItemType{}};
  global().ReplaceInbox({Share(item)});
  AnswerNext("/inbox/takeReward",
             InboxRewardTakeRes{.data = Share(CurrencyRes{.chestOpenResult = Result(7004)})});
  OpenWith(ChestSource::INBOX, 1, nullptr, 0);
  EXPECT_THAT(proxy.Requests("/inbox/takeReward").back(), HasSubstr(R"("id":"message")"));
  EXPECT_EQ(profile().gold().value, 7004);

  // The `svalue` of 1 goes out as the season, and the second button sends the whole count of 5.
  // The limit in the profile is taken from the answer.
  AnswerNext("/battlePass/takeInfinityReward",
             BattlePassTakeInfinityRewardRes{.result = Result(7005),
                                             .battlePassLevel = 30,
                                             .battlePassPoints = 12,
                                             .battlePassChestLimit = 5});
  OpenWith(ChestSource::BATTLE_PASS_INF, 5, nullptr, 1, "openAllButton");
  EXPECT_THAT(proxy.Requests("/battlePass/takeInfinityReward").back(),
              HasSubstr(R"("season":1,"count":5)"));
  EXPECT_EQ(profile().battlePassChestLimit().value, 5);
  EXPECT_EQ(profile().gold().value, 7005);
  // Six openings: one for the coop, two for the rank track and one each for the shop, the inbox
  // and the battle pass.
  EXPECT_EQ(opened, 6);
  EXPECT_EQ(ended, 6);
  EXPECT_TRUE(proxy.Requests("/chest/open").empty());
}

// The answer leaves `result` unset. The currency still reaches the profile, but no opening is
// shown and the `opened` callback does not run.
TEST_F(ChestPopupTest, AnAnswerWithoutAResultOnlyChangesTheBalance) {
  EnterMenu();
  AnswerNext("/shop/chestBuy", ShopChestBuyRes{.currency = MakeCurrency(CurrencyType::CRYSTAL, 3)});
  OpenWith(ChestSource::SHOP_CHEST, 1, nullptr, 0);
  EXPECT_EQ(profile().crystal().value, 3);
  EXPECT_EQ(opened, 0);
  driver().Absent("ChestOpenInfoPopup", 1);
}

TEST_F(ChestPopupTest, ThreeDefeatsBringTheSupportChestForAVideo) {
  EnterMenu();
  // The count is set in the profile and saved, because the boot below starts over and has to find
  // it again.
  profile().ReplacePvpSupportChest(3);
  bool saved = false;
  ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
  // Booting before the save is done could bring back the old count.
  Await([&] { return saved; });
  Boot();
  driver().Until("ChestInfoPopup/videoButton", 30);
  // The count is cleared as soon as the popup is offered, before the video is watched, so it does
  // not depend on the player taking the chest.
  EXPECT_EQ(profile().pvpSupportChest().value, 0);
  const int gold = profile().gold().value;
  driver().Tap("ChestInfoPopup/videoButton");
  driver().Until("LocalVideo", Driver::kPatience);
  Await([&] { return !proxy.Requests("/chest/open").empty(); });
  driver().Wait(1);
  // The id of the support chest comes from the game data, so the test follows a change of it.
  const std::string support = std::to_string(LibraryOf(contexts()).globals->supportChest);
  EXPECT_THAT(proxy.Requests("/chest/open")[0], HasSubstr(R"("chestId":)" + support));
  EXPECT_GT(profile().gold().value, gold);

  // The count started again.
  Boot();
  // With the count back at zero a new boot must not offer the chest again.
  driver().Wait(1);
  driver().Absent("ChestInfoPopup", 1);
}

// One object is set up three times, so each `Init` also has to undo what the one before it left,
// such as the hidden count.
TEST_F(ChestPopupTest, AClanWarChestShowsItsCountAsAskedAndTellsItsTap) {
  EnterMenu();
  Node& canvas = driver().Until("menuCanvas", 1);
  ChestClanWarReward& reward = Service<TemplateLibrary>()
                                   .Get("ClanWarChest")
                                   .Instantiate(canvas)
                                   .Require<ChestClanWarReward>();
  const Ref<LibChest> chest = LibraryOf(contexts()).chests[1];
  // Starts empty, so the comparison at the end can hold only if the tap handed over the chest.
  Ref<LibChest> tapped;
  const auto tap = [&](const Ref<LibChest>& each) { tapped = each; };
  // A single chest shows no count unless `showCount` asks for it, even with `showAfter1` set. With
  // `showAfter1` a count above 1 is shown without `showCount`, as the third setup checks with 3.
  reward.Init(contexts(), chest, 1, /*showCount=*/false, /*showAfter1=*/true, tap);
  driver().Wait(0.1f);
  driver().Absent("ChestClanWarReward/countText", 1);
  reward.Init(contexts(), chest, 1, /*showCount=*/true, /*showAfter1=*/false, tap);
  driver().Expect("ChestClanWarReward/countText", "x1");
  reward.Init(contexts(), chest, 3, /*showCount=*/false, /*showAfter1=*/true, tap);
  driver().Expect("ChestClanWarReward/countText", "x3");
  driver().Tap("ChestClanWarReward/button");
  EXPECT_EQ(tapped, chest);
}

}  // namespace
}  // namespace qx
