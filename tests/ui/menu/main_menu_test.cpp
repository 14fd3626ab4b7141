// The main menu's tabs, counters and the requests of other screens.
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/scene_controller.h"
#include "data/battle/battle_type.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "menu_test.h"
#include "profile/profile_popup.h"
#include "ui/framework/format_utils.h"
#include "ui/menu/main_menu_ui.h"

namespace qx {
namespace {

// The first section's title.
constexpr char kShopShown[] = "Special offers";

class MainMenuTest : public MenuTest {
 protected:
  // Reads the tab from the global context, not from the screen. The tests therefore pair it with a
  // check of the page, so that the state and the picture are both covered.
  static MainMenuTab tab() { return global().mainMenuTab().value; }
};

// FirstTab is called without a menu, so this needs neither the fixture nor a boot. With no battle
// fought yet, the answer is the battle tab.
TEST(MainMenuTabs, TheLastBattleChoosesTheFirstTab) {
  const std::pair<std::optional<BattleType>, MainMenuTab> cases[] = {
      {std::nullopt, MainMenuTab::Battle},
      {BattleType::PVP, MainMenuTab::Battle},
      {BattleType::COOP, MainMenuTab::Battle},
      {BattleType::LEAGUES, MainMenuTab::Leagues},
      {BattleType::CLAN_WAR_SIEGE, MainMenuTab::Clans},
      {BattleType::CLAN_WAR_DUEL, MainMenuTab::Clans},
  };
  for (const auto& [battle, tab] : cases) {
    EXPECT_EQ(MainMenuUI::FirstTab(battle), tab);
  }
}

TEST_F(MainMenuTest, OpensOnTheBattleTabAndSwitchesByTapAndSwipe) {
  EnterMenu();
  // The scene's root carries the menu's own controller.
  ASSERT_EQ(global().GetGroup(GlobalMatcher::Scene).count(), 1);
  for (const GlobalEntity& scene : global().GetGroup(GlobalMatcher::Scene)) {
    // The cast gives null for a controller of another type, so this checks the kind of controller
    // and not just that there is one.
    EXPECT_TRUE(dynamic_cast<MainMenuController*>(scene.scene().controller.get()));
  }
  EXPECT_EQ(tab(), MainMenuTab::Battle);
  driver().Tap("shopTab");
  driver().Expect("shopPage", kShopShown);
  EXPECT_EQ(tab(), MainMenuTab::Shop);
  // The shop's own rows take sideways swipes, so the swipe starts on the battle tab.
  driver().Tap("battleTab");
  // A negative distance moves on to the next page, from Battle to Deck.
  driver().Scroll("pages", -600);
  driver().Expect("deckPage", "Deck");
  EXPECT_EQ(tab(), MainMenuTab::Deck);
  driver().Until("deckTab/whenOn", Driver::kPatience);
  driver().Absent("shopTab/whenOn", Driver::kPatience);
}

TEST_F(MainMenuTest, ATapWhileThePagesSlideReachesNoPageButton) {
  EnterMenu();
  // Taken while the battle page is at rest, because the button moves with its page. The later tap
  // goes to this point on the screen, whatever lies there at that moment.
  const Vec2 regime = Find<RectTransform>("regimeButton").screenRect().center();
  driver().Tap("shopTab");
  driver().Expect("shopPage", kShopShown);
  // Lets the slide to the shop end, so that the next tap starts a new slide of its own.
  driver().Wait(1);

  // Nearly back in place, the button is under the finger before the slide has ended.
  driver().Tap("battleTab");
  driver().Wait(0.15f);
  driver().TapAt(regime);
  // Time enough for the slide to end and for a popup to appear, had the tap reached the button.
  // The check that follows can then look at once, with no patience.
  driver().Wait(0.5f);
  driver().Absent("RegimeSelectionPopup", 0);
  // The block on input must be lifted after the slide. The tap by name then opens the popup, which
  // proves that the button works and that the earlier tap was held back by the slide alone.
  EXPECT_EQ(global().eventSystemBlocker().value, BlockerSource::NONE);
  driver().Tap("regimeButton");
  driver().Until("RegimeSelectionPopup", Driver::kPatience);
}

TEST_F(MainMenuTest, TheCountersFollowTheBalances) {
  EnterMenu();
  profile().ReplaceGold(12345);
  profile().ReplaceCrystal(7);
  driver().Expect("goldText", FormatUtils::ShortNumber(12345));
  driver().Expect("crystalText", "7");
}

TEST_F(MainMenuTest, OtherScreensOpenTheShopAndTheClansTab) {
  EnterMenu();
  global().ReplaceMoveToClan(true, false);
  driver().Expect("clansPage", "Clans");
  EXPECT_EQ(tab(), MainMenuTab::Clans);
  // The flags name the sections in the order gold, crystal, clan, gears, so this asks for the
  // crystals.
  global().ReplaceMoveToShop(false, true, false, false);
  driver().Expect("shopPage", kShopShown);
  EXPECT_EQ(tab(), MainMenuTab::Shop);
}

TEST_F(MainMenuTest, TheShopOpensAtItsTopOrCentredOnTheSectionThatARequestNames) {
  EnterMenu();
  driver().Tap("shopTab");
  const ScrollView& scroll = Find<ScrollView>("shopScroll");
  driver().Scroll("shopScroll", 2500);
  driver().Wait(1);
  // 1 is the top of the list. Being below 0.9 shows that the scroll really moved it, without which
  // the check after reopening would prove nothing.
  EXPECT_LT(scroll.normalizedPosition().y, 0.9f);
  driver().Tap("battleTab");
  driver().Tap("shopTab");
  EXPECT_EQ(scroll.normalizedPosition().y, 1);

  const std::string_view sections[] = {"goldSection", "crystalSection", "clanSection",
                                       "gearsSection"};
  // How far a section's middle lies above or below the middle of the visible part, whichever side
  // it is on. It measures where things are on the screen, so the list has to be at rest.
  const auto offCentre = [&](std::string_view section) {
    const float middle = scroll.viewport().screenRect().center().y;
    return std::abs(Find<RectTransform>(section).screenRect().center().y - middle);
  };
  struct Case {
    bool gold, crystal, clan, gears;
    MainMenuTab from;
    std::string_view section;
  };
  // With several flags set the first in order wins: gold before all the others, clan before gears.
  // The starting tabs cover a request from another page as well as one made while the shop is
  // already open.
  const Case cases[] = {
      {false, true, false, false, MainMenuTab::Battle, "crystalSection"},
      {true, true, true, true, MainMenuTab::Shop, "goldSection"},
      {false, false, true, true, MainMenuTab::Deck, "clanSection"},
      {false, false, false, true, MainMenuTab::Shop, "gearsSection"},
  };
  for (const Case& c : cases) {
    // The cases share one menu, and each leaves the shop open, so a case that starts there needs
    // no tap.
    if (tab() != c.from) {
      driver().Tap(c.from == MainMenuTab::Shop   ? "shopTab"
                   : c.from == MainMenuTab::Deck ? "deckTab"
                                                 : "battleTab");
      driver().Wait(1);
    }
    global().ReplaceMoveToShop(c.gold, c.crystal, c.clan, c.gears);
    driver().Wait(1);
    EXPECT_EQ(tab(), MainMenuTab::Shop);
    // Unless the list has reached its end.
    if (scroll.normalizedPosition().y > 0.001f) {
      EXPECT_LT(offCentre(c.section), 2) << c.section;
    }
    // Holds at the end of the list too, where the named section cannot reach the middle: no other
    // section may be centred in its place.
    for (const std::string_view other : sections) {
      if (other != c.section && offCentre(other) < 2) {
        ADD_FAILURE() << other << " is centred instead of " << c.section;
      }
    }
  }
}

TEST_F(MainMenuTest, AWaitingClanBattleRoomIsLeftOnlyWhenThePlayerAgrees) {
  EnterMenu();
  driver().Tap("clansTab");
  NetworkContext& network = contexts().network;
  // The last argument is the leave flag that the checks below read. While it is false, the room
  // still waits and leaving the tab brings up the question.
  network.ReplaceClanBattleRoomId(BattleType::COOP, "clanCoop1", false);

  driver().Tap("battleTab");
  driver().Expect("DialogPopup/headerText", "Leave the clan battle?");
  driver().Tap("DialogPopup/cancelButton");
  driver().Absent("DialogPopup", Driver::kPatience);
  // Refusing must cancel the whole switch: the state, the page and the flag stay as they were
  // before the tap.
  EXPECT_EQ(tab(), MainMenuTab::Clans);
  driver().Expect("clansPage", "Clans");
  EXPECT_FALSE(network.clanBattleRoomId().leave);

  // The gold counter is another way off the clans tab, and it meets the same question. Agreeing
  // sets the flag and then carries out the switch that was held back, here to the shop.
  driver().Tap("goldButton");
  driver().Tap("DialogPopup/acceptButton");
  driver().Expect("shopPage", kShopShown);
  EXPECT_TRUE(network.clanBattleRoomId().leave);
  // Once left, the room asks no more.
  driver().Tap("clansTab");
  driver().Tap("battleTab");
  EXPECT_EQ(tab(), MainMenuTab::Battle);
}

TEST_F(MainMenuTest, AShopRequestClosesWhatStoodOpenButKeepsTheClanRoomQuestion) {
  EnterMenu();
  driver().Tap("clansTab");
  contexts().network.ReplaceClanBattleRoomId(BattleType::COOP, "clanCoop1", false);
  // Find would wait for a popup that is shown, and this one is still closed. It is therefore
  // fetched by type and opened through Init.
  FindClosed<ProfilePopup>().Init(contexts());
  driver().Until("ProfilePopup", Driver::kPatience);

  global().ReplaceMoveToShop(true, false, false, false);
  driver().Absent("ProfilePopup", Driver::kPatience);
  driver().Expect("DialogPopup/headerText", "Leave the clan battle?");
  // The request closes open popups and also raises the question. Looking again a second later
  // makes sure that the closing does not sweep the question away after it has appeared.
  driver().Wait(1);
  driver().Expect("DialogPopup/headerText", "Leave the clan battle?");
  EXPECT_EQ(tab(), MainMenuTab::Clans);
  // The request has waited for this answer: until now the tab was still Clans, and agreeing takes
  // the player to the shop without a second request.
  driver().Tap("DialogPopup/acceptButton");
  driver().Expect("shopPage", kShopShown);
  EXPECT_EQ(tab(), MainMenuTab::Shop);
}

TEST_F(MainMenuTest, TheProfileCardAsksForANameOfLettersAndDigits) {
  EnterMenu();
  driver().Tap("profileButton");
  driver().Tap("ProfilePopup/changeNameButton");
  driver().Expect("InputPopup/headerText", "New name");
  // The field is still empty, so the name cannot be sent yet.
  driver().ExpectBlocked("InputPopup/actionButton");
  driver().Tap("InputPopup/inputField");
  driver().Type("Maple 7!");
  // The space and the "!" are dropped as they are typed: "Maple 7!" becomes "Maple7", which is
  // enough to free the button.
  driver().Expect("InputPopup/inputField", "Maple7");
  driver().Until("InputPopup/actionButton", Driver::kPatience);
  // Leaves the form by going back, without pressing its button.
  driver().Back();
  driver().Absent("InputPopup", Driver::kPatience);
}

}  // namespace
}  // namespace qx
