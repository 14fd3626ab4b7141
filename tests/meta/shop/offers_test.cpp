// The offers: the shop's row of cards and its order, what a card shows, a purchase from the store's
// answer to the last chest opening, and the popup that announces each offer once.
#include <algorithm>
#include <set>

#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_offer.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "data/save/shop_save_data.h"
#include "engine/assets/template_library.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "engine/text/string_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "launch/game.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/offer_reward_info.h"
#include "meta/shop/offers_ui.h"
#include "meta/shop/shop_offer_ui.h"
#include "meta/shop/special_offer_popup.h"
#include "platform/local/local_platform.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_manager.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr int kStarter = 1;     // a chest, gold and crystals
constexpr int kTreasury = 3;    // gold and crystals
constexpr int kChestHaul = 4;   // two chests and crystals; details only
constexpr int kRisingStar = 5;  // special
constexpr int kPastBeginners = 4;
constexpr int kEmberTower = 101;
constexpr int kGerman = 15;
constexpr char kAwards[] = "/shop/getOfferAwards";

Ref<OfferDisplayed> Slot(int id) {
  return Share(OfferDisplayed{.id = id});
}

class OffersTest : public MenuTest {
 protected:
  OffersTest() { ThroughProxy(proxy); }

  // The server sells an offer without towers, as the second slot holds it, only past the
  // beginners' ranks, which the cheats reach.
  void EnterMenuPastBeginners() {
    options.cheats = true;
    EnterMenu();
    ReachRank(kPastBeginners);
  }

  static List<Ref<OfferDisplayed>>& slots() { return profile().offersDisplay().offersToShow; }
  static LibraryData& library() { return *global().library().library; }

  template <class T>
  T& Make(std::string_view key) {
    Node& canvas = driver().Until("menuCanvas", 1);
    return Service<TemplateLibrary>().Get(key).Instantiate(canvas).Require<T>();
  }

  static std::vector<int> Ids(const OffersUi& row) {
    std::vector<int> ids;
    for (const Handle<ShopOfferUi>& card : row.offers()) {
      ids.push_back(card->Offer()->id);
    }
    return ids;
  }

  // What a container holds, child by child: the reward shown, "+" for a plus sign, or "?".
  static std::vector<std::string> Strip(const Node& strip) {
    std::vector<std::string> cells;
    for (const auto& child : strip.children()) {
      if (const RewardViewItem* reward = child->Get<RewardViewItem>()) {
        cells.push_back(EnumName(reward->currency().type));
      } else if (const OfferRewardInfo* info = child->Get<OfferRewardInfo>()) {
        cells.push_back("info " + EnumName(info->award().type));
      } else {
        cells.push_back(child->activeSelf() ? "+" : "spacer");
      }
    }
    return cells;
  }

  void Buy(ShopOfferUi& card) { card.node().Find("offerButton")->Require<Button>().onClick.Emit(); }
  void Answer(bool confirm) {
    driver().Expect("LocalStore", "*No money is charged.");
    driver().Tap(confirm ? "LocalStore/acceptButton" : "LocalStore/cancelButton");
    Await([] { return !IAPManager::Instance().isPending(); });
  }
  void Saved() {
    bool saved = false;
    ProfileExtension::Save(contexts(), [&](bool done) { saved = done; });
    Await([&] { return saved; });
  }

  FaultyProxy proxy;
};

TEST_F(OffersTest, TheRowShowsTheSpecialSlotFirstAndRebuildsWhenTheCountChanges) {
  EnterMenu();
  slots() = {Slot(kStarter), nullptr, Slot(kRisingStar)};
  OffersUi& row = Make<OffersUi>("Offers");
  row.Init(contexts());
  EXPECT_THAT(Ids(row), ElementsAre(kRisingStar, kStarter));
  const Handle<ShopOfferUi> first = row.offers()[0];

  // The same count: the cards are filled again in place.
  slots()[2] = Slot(kTreasury);
  row.Refresh();
  EXPECT_THAT(Ids(row), ElementsAre(kTreasury, kStarter));
  EXPECT_EQ(row.offers()[0].get(), first.get());

  slots()[1] = Slot(kChestHaul);
  row.Refresh();
  EXPECT_THAT(Ids(row), ElementsAre(kTreasury, kStarter, kChestHaul));
  driver().Wait(0.1f);
  EXPECT_FALSE(first);
  EXPECT_EQ(row.node().Find("content")->childCount(), 3);
}

// A card and the popup show a picture of what the offer holds, so no two offers share one.
TEST_F(OffersTest, EveryOfferHasPicturesOfItsOwn) {
  EnterMenu();
  std::set<std::int32_t> cards, popups;
  for (const Ref<LibOffer>& offer : library().offers) {
    SCOPED_TRACE(std::string(offer->name));
    EXPECT_TRUE(SpritesAsset::GetSprite(offer->backImage));
    EXPECT_TRUE(SpritesAsset::GetSprite(offer->popupBackImage));
    EXPECT_TRUE(cards.insert(offer->backImage).second);
    EXPECT_TRUE(popups.insert(offer->popupBackImage).second);
  }
}

TEST_F(OffersTest, ACardShowsTowersChestsAndCurrenciesAndLeavesOtherKindsOut) {
  EnterMenu();
  LibOffer& offer = *library().GetOffer(kEmberTower);
  const int chest = library().GetOffer(kStarter)->awards[0]->id;
  offer.awards = {MakeCurrency(CurrencyType::GOLD, 3000), MakeCurrency(CurrencyType::BOARD, 1, 2),
                  MakeCurrency(CurrencyType::TOWER, 150, 1),
                  MakeCurrency(CurrencyType::CHEST, 2, chest)};
  ShopOfferUi& card = Make<ShopOfferUi>("ShopOffer");
  card.Init(contexts(), *Slot(kEmberTower), nullptr);
  driver().Wait(0.1f);

  EXPECT_THAT(Strip(*card.node().Find("rewardsTransform")),
              ElementsAre("TOWER", "+", "CHEST", "+", "GOLD"));
  const Node& details = *card.node().Find("infoAwardsRect");
  EXPECT_THAT(Strip(details), ElementsAre("info TOWER", "info CHEST", "+"));
  EXPECT_THAT(Strip(*details.children()[2]), ElementsAre("GOLD"));
  EXPECT_TRUE(card.node().Find("buttonsObject")->activeSelf());
  EXPECT_TRUE(card.node().Find("rewardsPanel")->activeSelf());
  EXPECT_FALSE(card.node().Find("infoPanel")->activeSelf());

  // Turned, then filled again: the front shows.
  card.node().Find("switchButton")->Require<Button>().onClick.Emit();
  EXPECT_TRUE(card.node().Find("infoPanel")->activeSelf());
  EXPECT_FALSE(card.node().Find("rewardsPanel")->activeSelf());

  // Currencies alone need no details button; a details-only offer has no front strip.
  card.Init(contexts(), *Slot(kTreasury), nullptr);
  EXPECT_TRUE(card.node().Find("rewardsPanel")->activeSelf());
  EXPECT_FALSE(card.node().Find("buttonsObject")->activeSelf());
  card.Init(contexts(), *Slot(kChestHaul), nullptr);
  EXPECT_TRUE(card.node().Find("infoPanel")->activeSelf());
  EXPECT_FALSE(card.node().Find("rewardsPanel")->activeSelf());
  EXPECT_FALSE(card.node().Find("switchButton")->activeSelf());
  driver().Expect("ShopOfferUi/priceText", "$*");
}

// A tower's card words its class again in a new language while it is shown, and not once hidden.
TEST_F(OffersTest, ATowerCardWordsItsClassAgainInANewLanguage) {
  EnterMenu();
  const Ref<LibTower> tower = library().towers[0];
  auto& card = Make<OfferRewardInfo>("OfferRewardInfo");
  card.Init(contexts(), *library().GetOffer(kEmberTower),
            *MakeCurrency(CurrencyType::TOWER, 150, tower->id));
  const auto listens = [&] {
    const ILanguageListener* self = &card;
    return std::ranges::any_of(global().languageEntity()->listeners(),
                               [&](const Entity::Listener& l) { return l.object == self; });
  };
  EXPECT_TRUE(listens());
  auto& level = card.node().Find("levelText")->Require<LocalizationText>();
  level.Set("str_buy");
  global().ReplaceLanguage(kGerman);
  driver().Step();
  EXPECT_EQ(card.node().Find("levelText")->Require<Label>().text(),
            Localize("str_class", tower->startLevel));
  card.node().SetActive(false);
  EXPECT_FALSE(listens());
}

TEST_F(OffersTest, APurchasePlaysEachChestInTurnCreditsTheRestAndIsRecordedOnTheAnswer) {
  EnterMenuPastBeginners();
  slots() = {Slot(kChestHaul), Slot(kChestHaul), Slot(kRisingStar)};
  auto& display = Make<ChestOpenInfoPopup>("ChestOpenInfo");
  ShopOfferUi& card = Make<ShopOfferUi>("ShopOffer");
  card.Init(contexts(), *slots()[0], &display);

  // A cancelled purchase costs nothing and asks for nothing.
  const int crystals = profile().crystal().value;
  Buy(card);
  Answer(false);
  driver().Wait(0.5f);
  EXPECT_THAT(proxy.Requests(kAwards), IsEmpty());
  EXPECT_FALSE(card.node().Find("purchasedPanel")->activeSelf());
  EXPECT_EQ(profile().crystal().value, crystals);

  // The first-buy bonus is the subject of its own tests.
  proxy.Spoil("/shop/getFirstBuyBonus",
              {.json = Json::Write(ShopGetFirstBuyBonusRes{.awards = {}})});
  Buy(card);
  Answer(true);
  EXPECT_TRUE(card.node().Find("purchasedPanel")->activeSelf());
  Await([&] { return display.node().activeSelf(); });
  ASSERT_THAT(proxy.Requests(kAwards), SizeIs(1));
  // Recorded and saved with the answer, before any chest has been seen.
  EXPECT_THAT(profile().offersPurchased().purchased, ElementsAre(kChestHaul));
  EXPECT_TRUE(slots()[0]->purchased && slots()[1]->purchased);
  EXPECT_FALSE(slots()[2]->purchased);
  EXPECT_EQ(profile().crystal().value, crystals);

  // Two openings, one after the other; the offer's own crystals come after the second.
  int openings = 0;
  std::vector<int> during;
  for (; openings < 4 && display.node().activeSelf(); ++openings) {
    while (display.node().activeSelf() && !display.isClosing()) {
      during.push_back(profile().crystal().value);
      display.OnNext();
      driver().Wait(0.3f);
    }
    driver().Wait(0.6f);
  }
  EXPECT_EQ(openings, 2);
  // Then the first-buy bonus is asked for.
  Await([&] { return !proxy.Requests("/shop/getFirstBuyBonus").empty(); });
  driver().Wait(0.5f);
  const int total = profile().crystal().value;
  EXPECT_GE(total, crystals + 500);
  EXPECT_THAT(during, testing::Each(testing::Le(total - 500)));

  // The next start keeps it bought, and the balance is the server's.
  Boot();
  driver().Until("MainMenuUI", 30);
  EXPECT_THAT(profile().offersPurchased().purchased, ElementsAre(kChestHaul));
  EXPECT_EQ(profile().crystal().value, total);
  EXPECT_THAT(proxy.Requests(kAwards), SizeIs(1));
}

TEST_F(OffersTest, AQuitDuringTheChestOpeningsKeepsTheOfferBought) {
  EnterMenuPastBeginners();
  slots() = {Slot(kChestHaul), nullptr, nullptr};
  auto& display = Make<ChestOpenInfoPopup>("ChestOpenInfo");
  ShopOfferUi& card = Make<ShopOfferUi>("ShopOffer");
  card.Init(contexts(), *slots()[0], &display);
  Buy(card);
  Answer(true);
  Await([&] { return display.node().activeSelf(); });
  driver().Wait(0.5f);

  Boot();
  driver().Until("MainMenuUI", 30);
  EXPECT_THAT(profile().offersPurchased().purchased, ElementsAre(kChestHaul));
  ASSERT_TRUE(slots()[0]);
  EXPECT_TRUE(slots()[0]->purchased);
}

// The note of an offer in purchase is kept beside the notes of takes too: a game stopped before the
// awards' answer, whose settings are then found damaged, still fetches them at its next start, and
// the offer shows bought.
TEST_F(OffersTest, AnOfferPaidBeforeAStopOutlivesDamagedSettings) {
  EnterMenuPastBeginners();
  slots() = {Slot(kChestHaul), nullptr, nullptr};
  auto& display = Make<ChestOpenInfoPopup>("ChestOpenInfo");
  ShopOfferUi& card = Make<ShopOfferUi>("ShopOffer");
  card.Init(contexts(), *slots()[0], &display);
  proxy.Spoil(kAwards, {.status = Fault::kHangUp, .reachesServer = false});
  const int crystals = profile().crystal().value;
  Buy(card);
  Answer(true);
  driver().Until("networkError", Driver::kPatience);
  ASSERT_THAT(profile().offersPurchased().purchased, IsEmpty());
  const std::string settings = dataFolder.path() + "/settings.json";
  Files::Write(settings, "{");

  Start();
  driver().Until("LocalSettingsSetAside", 30);
  driver().Tap("LocalSettingsSetAside/acceptButton");
  driver().Until("DialogPopup:Reset*progress?", 30);
  driver().Tap("DialogPopup/cancelButton");
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  // The offer's two chests, then the first-buy bonus that it earns, with its chest.
  EXPECT_THAT(TakeTold(), ElementsAre("ChestOpenInfoPopup", "ChestOpenInfoPopup",
                                      "RewardsTakePopup", "ChestOpenInfoPopup"));
  EXPECT_THAT(proxy.Requests(kAwards), SizeIs(2));
  EXPECT_THAT(profile().offersPurchased().purchased, ElementsAre(kChestHaul));
  EXPECT_GT(profile().crystal().value, crystals);
  EXPECT_EQ(Files::Read(settings + ".damaged"), "{");
  Await([] { return !Service<Settings>().HasKey("offerInPurchase"); });
}

TEST_F(OffersTest, TheMenuAnnouncesEachUnseenOfferOnceAndSellsThePaidOne) {
  EnterMenu();
  profile().tutorial().pvpBattleNum = 2;
  slots() = {Slot(kChestHaul), Slot(kStarter), Slot(kRisingStar)};
  Saved();
  Boot();
  driver().Until("MainMenuUI", 30);

  // The details-only offer is passed over.
  SpecialOfferPopup& popup = driver().Until("SpecialOfferPopup", 5).Require<SpecialOfferPopup>();
  EXPECT_EQ(popup.offer()->id, kStarter);
  EXPECT_TRUE(slots()[1]->shown);
  EXPECT_FALSE(slots()[0]->shown);
  EXPECT_THAT(Sent("statistics event"), testing::Contains(testing::StartsWith("Offer shown | ")));
  driver().Wait(0.5f);
  EXPECT_THAT(Strip(*popup.node().Find("rewardsTransform")),
              ElementsAre("spacer", "CHEST", "+", "GOLD", "+", "CRYSTAL", "spacer"));

  // Bought: the popup closes at once and shows the next, and the paid one is recorded.
  driver().Tap("SpecialOfferPopup/buyButton");
  Answer(true);
  Await([&] { return popup.offer()->id == kRisingStar && popup.node().activeSelf(); });
  Await([] { return !profile().offersPurchased().purchased.empty(); });
  EXPECT_THAT(profile().offersPurchased().purchased, ElementsAre(kStarter));
  EXPECT_TRUE(slots()[1]->purchased);
  EXPECT_FALSE(slots()[2]->purchased);
  driver().Until("offerChestOpenPopup", 5);

  // Once shown, never again.
  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Wait(1);
  driver().Absent("SpecialOfferPopup", 1);
}

// An offer that pops up in the menu sounds as it comes; a popup that a tap opens has clicked, and
// makes no other sound.
TEST_F(OffersTest, AnOfferThatPopsUpSoundsAndATappedPopupDoesNot) {
  const auto lastSound = [](const char* sound) {
    return SoundManager::Instance().GetSoundTime(StringHash(sound));
  };
  EnterMenu();
  driver().Tap("menuButtonsButton");
  driver().Until("MainMenuButtonsPopup/settingsButton", Driver::kPatience);
  EXPECT_GT(lastSound("click"), 0);
  EXPECT_EQ(lastSound("popup"), 0);

  profile().tutorial().pvpBattleNum = 2;
  slots() = {Slot(kStarter)};
  Saved();
  Boot();
  driver().Until("SpecialOfferPopup", 30);
  EXPECT_GT(lastSound("popup"), 0);
}

}  // namespace
}  // namespace qx
