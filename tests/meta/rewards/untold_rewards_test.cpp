// What the player was given and not yet shown when the game ended: the next start shows it once, as
// the game shows that kind of reward, and credits nothing again.
#include "meta/rewards/untold_rewards.h"

#include <functional>
#include <string>
#include <vector>

#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "data/save/shop_save_data.h"
#include "engine/assets/template_library.h"
#include "engine/storage/settings.h"
#include "engine/ui/button.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/shop/shop_items.h"
#include "meta/shop/shop_offer_ui.h"
#include "profile/pending_takes.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr int kPouch = 2;        // the crystal pack that the player buys first
constexpr int kGoldenChest = 3;  // the shop's first chest, which the first-buy bonus gives too
constexpr int kStarter = 1;      // an offer of a chest, gold and crystals

class UntoldRewardsTest : public MenuTest {
 protected:
  // The cards owned, of every tower.
  static int Cards() {
    int cards = 0;
    for (const Ref<TowerProfile>& tower : profile().towers().towers) {
      cards += tower ? tower->pieces : 0;
    }
    return cards;
  }

  // A start of the game after the last one ended, up to its menu.
  void StartAgain() {
    Boot();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
    driver().Wait(1);
  }

  UntoldRewardsTest() {
    // The chests and the taken quest below are the cheats'; the first-buy bonus is the server's.
    options.cheats = true;
    ThroughProxy(proxy);
  }

  FaultyProxy proxy;
};

// The first real-money purchase earns the bonus, whose rewards popup comes up.
void BuyFirstPack(Driver& driver) {
  Node& canvas = driver.Until("menuCanvas", 1);
  auto& card = Service<TemplateLibrary>()
                   .Get("ShopCrystalItem")
                   .Instantiate(canvas)
                   .Require<ShopCrystalItem>();
  card.Init(Contexts::sharedInstance(),
            LibraryOf(Contexts::sharedInstance()).shop->shopCrystals[kPouch]);
  card.node().Find("button")->Require<Button>().onClick.Emit();
  driver.Tap("LocalStore/acceptButton");
  driver.Until("RewardsTakePopup/takeButton", Driver::kPatience);
  // The card stood on the menu's canvas for the purchase alone.
  card.node().SetActive(false);
}

// An offer bought for real money, whose chest's opening is up as the game ends: its purchase earns
// the first-buy bonus, which the next start asks for.
void BuyOfferWithAChest(Driver& driver) {
  Contexts& contexts = Contexts::sharedInstance();
  contexts.profile.offersDisplay().offersToShow = {Share(OfferDisplayed{.id = kStarter}), nullptr,
                                                   nullptr};
  Node& canvas = driver.Until("menuCanvas", 1);
  TemplateLibrary& templates = Service<TemplateLibrary>();
  auto& display = templates.Get("ChestOpenInfo").Instantiate(canvas).Require<ChestOpenInfoPopup>();
  auto& card = templates.Get("ShopOffer").Instantiate(canvas).Require<ShopOfferUi>();
  card.Init(contexts, *contexts.profile.offersDisplay().offersToShow[0], &display);
  card.node().Find("offerButton")->Require<Button>().onClick.Emit();
  driver.Tap("LocalStore/acceptButton");
  driver.Until("ChestOpenInfo", Driver::kPatience);
  driver.Wait(0.5f);
}

// A thing left up as the game ends, and what the next start shows of it, in turn.
struct Left {
  const char* name;
  std::function<void(UntoldRewardsTest&, Driver&)> leave;
  std::vector<std::string> told;
};

const Left kLeft[] = {
    {"FirstBuyBonus",
     [](UntoldRewardsTest&, Driver& driver) { BuyFirstPack(driver); },
     {"RewardsTakePopup", "ChestOpenInfoPopup"}},
    // Its popup seen, the bonus's Golden Chest is still to open.
    {"FirstBuyBonusChest",
     [](UntoldRewardsTest&, Driver& driver) {
       BuyFirstPack(driver);
       driver.Tap("RewardsTakePopup/takeButton");
       driver.Until("ChestOpenInfoPopup/nextButton", Driver::kPatience);
     },
     {"ChestOpenInfoPopup"}},
    {"BoughtChest",
     [](UntoldRewardsTest&, Driver& driver) {
       Contexts& contexts = Contexts::sharedInstance();
       const Ref<LibShopChest> chest = LibraryOf(contexts).shop->shopChests[0];
       ASSERT_EQ(chest->chestId, kGoldenChest);
       ChestInfoPopup* info = nullptr;
       driver.root().Walk([&](Node& node) { info = info ? info : node.Get<ChestInfoPopup>(); });
       ASSERT_NE(info, nullptr);
       info->Init(contexts, kGoldenChest, 1, ChestSource::SHOP_CHEST, chest->price, 0, true, true);
       driver.Tap("ChestInfoPopup/openButton");
       driver.Until("ChestOpenInfoPopup/nextButton", Driver::kPatience);
       // One reward already shown.
       driver.Tap("ChestOpenInfoPopup/nextButton");
       driver.Wait(1);
     },
     {"ChestOpenInfoPopup"}},
    // The offer's chest first; the bonus that the start then earns waits behind it.
    {"OfferChest",
     [](UntoldRewardsTest&, Driver& driver) { BuyOfferWithAChest(driver); },
     {"ChestOpenInfoPopup", "RewardsTakePopup", "ChestOpenInfoPopup"}},
    // A quest's chest whose answer the game never saw, which the start asks for again.
    {"TakenChest",
     [](UntoldRewardsTest&, Driver&) {
       PendingTakes::Note(Contexts::sharedInstance(),
                          {{.kind = PendingTakeKind::QUEST,
                            .id = 999'999,
                            .mark = static_cast<int>(QuestProfile::QuestInGameGroup::DAILY),
                            .source = "Quest 999999",
                            .reward = MakeCurrency(CurrencyType::CHEST, 1, kGoldenChest)}});
     },
     {"ChestOpenInfoPopup"}},
};

class UntoldRewardKillTest : public UntoldRewardsTest, public testing::WithParamInterface<int> {};

TEST_P(UntoldRewardKillTest, TheNextStartShowsWhatWasLeftUntoldOnceAndCreditsNothingAgain) {
  const Left& left = kLeft[GetParam()];
  EnterMenu();
  Grant(CurrencyType::CRYSTAL, 1000);
  left.leave(*this, driver());
  ASSERT_TRUE(Service<Settings>().HasKey(UntoldRewards::kSetting) ||
              Service<Settings>().HasKey(PendingTakes::kSetting));

  StartAgain();
  const int gold = profile().gold().value;
  const int crystals = profile().crystal().value;
  const int cards = Cards();
  EXPECT_THAT(TakeTold(), ElementsAreArray(left.told));
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_EQ(profile().crystal().value, crystals);
  EXPECT_EQ(Cards(), cards);
  EXPECT_FALSE(Service<Settings>().HasKey(UntoldRewards::kSetting));

  StartAgain();
  EXPECT_THAT(TakeTold(), IsEmpty());
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_EQ(profile().crystal().value, crystals);
}

INSTANTIATE_TEST_SUITE_P(, UntoldRewardKillTest, testing::Range(0, int(std::size(kLeft))),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(kLeft[info.param].name);
                         });

// Rewards seen to their end leave nothing for the next start.
TEST_F(UntoldRewardsTest, ABonusSeenToItsEndIsNotShownAgain) {
  EnterMenu();
  BuyFirstPack(driver());
  EXPECT_THAT(TakeTold(), ElementsAreArray({"RewardsTakePopup", "ChestOpenInfoPopup"}));
  EXPECT_FALSE(Service<Settings>().HasKey(UntoldRewards::kSetting));
  StartAgain();
  EXPECT_THAT(TakeTold(), IsEmpty());
}

// A take noted by a game of today's format, which a start asks for again and tells in the rewards
// popup. A quest that the profile does not offer is one whose save was in.
TEST_F(UntoldRewardsTest, ATakeNotedInTodaysFormatIsAskedAgainAndTold) {
  EnterMenu();
  const int gold = profile().gold().value;
  Settings& settings = Service<Settings>();
  settings.SetString(PendingTakes::kSetting,
                     R"({"takes":[{"kind":"QUEST","id":999999,"mark":1,"source":"Quest 999999",)"
                     R"("reward":{"value":70,"type":"GOLD","id":0},"test":false,"note":4}],)"
                     R"("next":5})");
  settings.Save();
  StartAgain();
  EXPECT_THAT(TakeTold(), ElementsAreArray({"RewardsTakePopup"}));
  EXPECT_EQ(profile().gold().value, gold + 70);
  EXPECT_FALSE(Service<Settings>().HasKey(PendingTakes::kSetting));
}

}  // namespace
}  // namespace qx
