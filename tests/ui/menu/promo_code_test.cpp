// The promo code of the battle tab's side menu: the form that the entry keeps, the server's answer
// by its result code, and the rewards in order with each chest's opening between them. Also the
// reward of a promotion link, which waits in the settings until the server has answered.
#include "data/config/game_config.h"
#include "data/rest/promo.h"
#include "engine/serial/json.h"
#include "engine/storage/settings.h"
#include "launch/game.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "platform/analytics_manager.h"
#include "platform/local/local_platform.h"
#include "server/faulty_proxy.h"
#include "ui/framework/generic_popups.h"
#include "ui/menu/menu_test.h"
#include "ui/menu/promo_code_text.h"

namespace qx {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

constexpr char kActivate[] = "/promoCode/activate";
constexpr char kPromoReward[] = "/promo/wobbetReward";
// Of the local server: 500 gold, a chest and 50 crystals.
constexpr char kChestGift[] = "QRVEX-CHST-GIFT-2026";

TEST(PromoCodeTextTest, TypingKeepsTheCodesFormAndOnlyAWholeCodeIsAccepted) {
  struct Typed {
    const char* text;
    const char* before;
    const char* shown;
  };
  for (const auto& [text, before, shown] : std::vector<Typed>{
           {"abcd", "abc", "ABCD"},
           {"abcde", "abcd", "ABCDE-"},
           // Deleting the "-" that followed a full group is not undone.
           {"ABCDE", "ABCDE-", "ABCDE"},
           {"ABCDE-f", "ABCDE-", "ABCDE-F"},
           {"ABCDE--", "ABCDE-", "ABCDE-"},
           {"ab-c d!\xc3\xa9_", "", "ABCD"},
           // After the first group of five, groups of four.
           {"ABCDE-FGHi", "ABCDE-FGH", "ABCDE-FGHI-"},
           {"ABCDE-FGHI-JKLm", "ABCDE-FGHI-JKL", "ABCDE-FGHI-JKLM-"},
           {"abcdefghijklmnopqrstuvwxyz", "", "ABCDE-FGHI-JKLM-NOPQ"},
           {"ABCDE-FGHI-JKLM-NOP", "ABCDE-FGHI-JKLM-NO", "ABCDE-FGHI-JKLM-NOP"},
           {"ABCDE-FGHI-JKLM-NOPQ7", "ABCDE-FGHI-JKLM-NOPQ", "ABCDE-FGHI-JKLM-NOPQ"},
           {"", "A", ""},
       }) {
    EXPECT_EQ(PromoCodeText::Format(text, before), shown) << text << " after " << before;
  }

  for (const auto& [text, whole] : std::vector<std::pair<const char*, bool>>{
           {"ABCDE-FGHI-JKLM-NOPQ", true},
           {"AB12C-3456-7890-123Z", true},
           {"ABCDE-FGHI-JKLM-NOP", false},
           {"ABCDE-FGHI-JKLM-NOPQ-", false},
           {"abcde-fghi-jklm-nopq", false},
           {"ABCDEF-GHI-JKLM-NOPQ", false},
           {"ABCDE--FGHIJKL-MNOP", false},
           {"ABCDE_FGHI_JKLM_NOPQ", false},
           {"ABCDE-FGHIJ-KLMNO-PQRST", false},
           {"ABCDEFGHIJKLMNOPQRST", false},
           {"", false},
       }) {
    EXPECT_EQ(PromoCodeText::IsComplete(text), whole) << text;
  }
}

class PromoCodeTest : public MenuTest {
 protected:
  PromoCodeTest() { ThroughProxy(proxy); }

  // Through the side menu; the button waits for a whole code.
  void Activate(const std::string& code) {
    driver().Tap("menuButtonsButton");
    driver().Tap("MainMenuButtonsPopup/promoCodeButton");
    driver().Until("InputPopup/inputField", Driver::kPatience);
    driver().Type(code.substr(0, code.size() - 1));
    driver().ExpectBlocked("InputPopup/actionButton");
    driver().Type(code.substr(code.size() - 1));
    driver().Tap("InputPopup/actionButton");
    Await([&] { return global().waiting().value == WaitingSource::NONE; });
    driver().Wait(0.5f);
  }

  void Spoil(PromoCodeResult result) {
    proxy.Spoil(
        kActivate,
        {.json = Json::Write(PromoCodeActivateRes{.resCode = static_cast<std::int32_t>(result)})});
  }

  static Settings& settings() { return Service<Settings>(); }

  FaultyProxy proxy;
};

TEST_F(PromoCodeTest, ARefusedCodeTellsWhyAndAnUnknownResultShowsNothing) {
  EnterMenu();
  const int gold = profile().gold().value;
  struct Refusal {
    int resCode;
    const char* body;
  };
  for (const auto& [resCode, body] : std::vector<Refusal>{
           {1, "This promo code does not exist. Check it and try again."},
           {2, "This promo code has expired."},
           {3, "You have already activated this promo code."},
       }) {
    Spoil(static_cast<PromoCodeResult>(resCode));
    Activate("abcde-fghi-jklm-nopq");
    driver().Expect("InfoPopup/headerText", "Promo code");
    driver().Expect("InfoPopup/bodyText", body);
    driver().Expect("InfoPopup/actionText", "Yes");
    driver().Tap("InfoPopup/actionButton");
    driver().Absent("InfoPopup", Driver::kPatience);
  }
  Spoil(static_cast<PromoCodeResult>(7));
  Activate("ABCDE-FGHI-JKLM-NOPQ");
  driver().Absent("InfoPopup", 1);
  driver().Absent("ChestOpenInfoPopup", 1);

  // Sent as shown, in upper case.
  const std::vector<std::string> sent = proxy.Requests(kActivate);
  ASSERT_THAT(sent, SizeIs(4));
  EXPECT_NE(sent[0].find(R"("promocode":"ABCDE-FGHI-JKLM-NOPQ")"), std::string::npos);
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_THAT(Sent("statistics event"), Not(Contains(testing::StartsWith("Promo code"))));
}

TEST_F(PromoCodeTest, TheRewardsComeInOrderAndTheCrystalsOnlyAfterTheChestHasOpened) {
  EnterMenu();
  const int gold = profile().gold().value;
  const int crystals = profile().crystal().value;
  Activate(kChestGift);

  auto& display = Find<ChestOpenInfoPopup>("offerChestOpenPopup");
  EXPECT_GE(profile().gold().value, gold + 500);
  const int afterChest = profile().crystal().value;
  EXPECT_LT(afterChest, crystals + 50);
  for (int taps = 0; taps < 20 && display.node().activeSelf() && !display.isClosing(); ++taps) {
    EXPECT_EQ(profile().crystal().value, afterChest);
    display.OnNext();
    driver().Wait(0.3f);
  }
  driver().Absent("ChestOpenInfoPopup", Driver::kPatience);
  EXPECT_EQ(profile().crystal().value, afterChest + 50);
  EXPECT_THAT(
      Sent("statistics event"),
      Contains(testing::StartsWith(std::string("Promo code activate | code=") + kChestGift)));

  // Once for each player: the balance is the server's, and a second try credits nothing.
  const int total = profile().crystal().value;
  Boot();
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  EXPECT_EQ(profile().crystal().value, total);
  Activate(kChestGift);
  driver().Expect("InfoPopup/bodyText", "You have already activated this promo code.");
  EXPECT_EQ(profile().crystal().value, total);
}

TEST_F(PromoCodeTest, APromotionLinkIsAskedForOnceAndWaitsInTheSettingsForAnAnswer) {
  EnterMenu();
  const auto follow = [&](const char* address) {
    game().platform().links.Open(address);
    driver().Wait(0.5f);
  };
  follow("https://host/?wobbet=1");
  follow("https://host/?wobbet=1");
  EXPECT_THAT(proxy.Requests(kPromoReward), SizeIs(1));
  follow("https://host/?wobbet=2");
  EXPECT_THAT(proxy.Requests(kPromoReward), SizeIs(2));
  EXPECT_FALSE(settings().HasKey(AnalyticsManager::kPromoLinkSetting));

  // Followed in the menu, it is noted on the disk before it is asked for: a game that stops before
  // the answer asks again at its next load.
  proxy.Spoil(kPromoReward, {.status = Fault::kHangUp});
  follow("https://host/?wobbet=3");
  EXPECT_EQ(
      Settings(dataFolder.path() + "/settings.json").GetInt(AnalyticsManager::kPromoLinkSetting),
      1);

  // A link that came before the profile: the load asks, and a lost answer keeps the setting.
  settings().SetInt(AnalyticsManager::kPromoLinkSetting, 1);
  settings().Save();
  proxy.Spoil(kPromoReward, {.status = Fault::kHangUp});
  Boot();
  driver().Until("MainMenuUI", 30);
  Await([&] { return proxy.Requests(kPromoReward).size() > 3; });
  driver().Until("networkError", Driver::kPatience);
  EXPECT_EQ(settings().GetInt(AnalyticsManager::kPromoLinkSetting), 1);

  Boot();
  driver().Until("MainMenuUI", 30);
  Await([&] { return !settings().HasKey(AnalyticsManager::kPromoLinkSetting); });
}

}  // namespace
}  // namespace qx
