// The deck page: its lists and cards, the selectors, use mode, copying and choosing decks, and the
// battle tab's picker.
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/deck_profile.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_menu_ui.h"
#include "profile/profile_support.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

// Taps nodes of the running menu by name and then compares two things: what is shown, and the deck
// and tower objects in the profile. Library and profile are edited in place, so a test that
// changes them by hand must ask the page to refresh before it looks again. Where a choice has to
// outlive the session, the test ends with RestartAfterSaving and reads the profile anew instead of
// using references taken earlier.
class DeckMenuTest : public MenuTest {
 protected:
  // The menu must be entered before its tab can be tapped; the half second lets the page come up
  // before the first lookup.
  void OpenDeckPage() {
    EnterMenu();
    driver().Tap("deckTab");
    driver().Wait(0.5f);
  }

  // Returns the live library, not a copy, so flags set through it are what the page reads at its
  // next refresh.
  static LibraryData& library() { return *global().library().library; }
  static List<Ref<DeckProfile>>& decks() { return profile().decks().decks; }
  // Looks a tower up by its id, not by its place in the list, so tests may add and remove towers
  // first.
  static Ref<TowerProfile> Owned(int id) { return ProfileExtension::OwnedTower(profile(), id); }

  // Looks once and does not wait. After something that takes time, wait first, or a false result
  // may only mean "not yet".
  bool Shows(std::string_view query) { return !driver().FindAll(query).empty(); }

  // The names of the shown cards of a list, in their order.
  std::vector<std::string> Cards(std::string_view container) {
    std::vector<std::string> names;
    for (const auto& child : driver().Until(container, 1).children()) {
      // A switched-off child can stay in its container, so the active flag decides whether a card
      // counts as shown.
      if (child->activeSelf()) {
        names.push_back(child->name());
      }
    }
    return names;
  }

  // The tower ids of a deck.
  static std::vector<int> Ids(const Ref<DeckProfile>& deck) {
    // The ids come in the order of the deck's places, so comparing them checks positions as well
    // as membership.
    std::vector<int> ids;
    for (const auto& tower : deck->towers) {
      ids.push_back(tower->lib->id);
    }
    return ids;
  }

  // Saved answers are not awaited by the page: let them arrive, then start again.
  void RestartAfterSaving() {
    driver().Wait(1);
    Boot();
  }

  // Looked up at each call, so no reference to the page is carried over a Boot.
  DeckMenuUI& page() { return FindClosed<DeckMenuUI>(); }
};

TEST(DeckMenu, TheCritDamageIsAPercentageWithHalvesToTheEvenNeighbour) {
  // 0.125 gives 12.5, which goes down to the even 12, while 0.375 gives 37.5, which goes up to the
  // even 38. Both floats are exact in binary, so these are true ties.
  const std::pair<float, int> values[] = {{1.25f, 125}, {0.125f, 12}, {0.375f, 38}, {2, 200}};
  for (const auto& [value, percent] : values) {
    EXPECT_EQ(DeckMenuUI::CritDamagePercent(value), percent) << value;
  }
}

TEST_F(DeckMenuTest, TheListsFollowTheLibraryAndTheTestFlag) {
  OpenDeckPage();
  driver().Expect("critDamageText", "Crit damage: 200%");
  // T1 and T4 owned, T2 shown to all, T3 only to testers; all others hidden.
  for (const auto& tower : library().towers) {
    tower->show = tower->id <= 4 && tower->id != 3;
    tower->test = tower->id == 3;
  }
  // Cuts the owned towers down to 1 and 4. Tower 2 is then shown but not owned, which is what puts
  // it into the locked list.
  profile().towers().towers.RemoveAll(
      [](const auto& it) { return it->lib->id != 1 && it->lib->id != 4; });
  page().RefreshTowers();
  EXPECT_EQ(Cards("unlockedTowersContainer"),
            (std::vector<std::string>{"UnlockedTowerCard1", "UnlockedTowerCard4"}));
  EXPECT_EQ(Cards("lockedTowersContainer"), std::vector<std::string>{"LockedTowerCard2"});
  // Two owned out of the three shown, 1, 2 and 4. Tower 3 is left out of the total as well as of
  // the list.
  driver().Expect("towersCountText", "Found: 2/3");

  // With test towers on, tower 3 joins both the locked list and the total, so 2/3 becomes 2/4.
  global().ReplaceTestTowers(true);
  page().RefreshTowers();
  EXPECT_EQ(Cards("lockedTowersContainer"),
            (std::vector<std::string>{"LockedTowerCard2", "LockedTowerCard3"}));
  driver().Expect("towersCountText", "Found: 2/4");

  // Now the shown towers are just the owned ones. The locked list is empty, and both its header
  // and its body must disappear.
  for (const auto& tower : library().towers) {
    tower->show = tower->id == 1 || tower->id == 4;
  }
  global().ReplaceTestTowers(false);
  page().RefreshTowers();
  EXPECT_FALSE(Shows("lockedTowersHeader") || Shows("lockedTowersObject"));
}

TEST_F(DeckMenuTest, TheSelectorOffersAnUpgradeOnlyWithThePiecesBelowTheTopLevel) {
  OpenDeckPage();
  const Ref<TowerProfile> ember = Owned(1);
  driver().Tap("UnlockedTowerCard1");
  EXPECT_TRUE(Shows("towerSelect/infoButton") && !Shows("towerSelect/upgradeButton"));

  const LibGlobals& globals = *library().globals;
  // Exactly the price, to pin the boundary: having as many pieces as the step costs is enough.
  ember->pieces = globals.GetPieceCost(*ember);
  page().Refresh();
  driver().Tap("UnlockedTowerCard1");
  EXPECT_TRUE(Shows("towerSelect/upgradeButton") && !Shows("towerSelect/infoButton"));
  driver().Expect("towerSelect/costText",
                  std::to_string(globals.UpgradeStep(*ember->lib, ember->level).goldCost));

  ember->level = ember->lib->maxLevel;
  // Far more pieces than a step needs, so that a missing upgrade button can only come from the
  // level.
  ember->pieces = 9999;
  page().Refresh();
  driver().Expect("UnlockedTowerCard1/progress", "MAX");
  driver().Tap("UnlockedTowerCard1");
  EXPECT_TRUE(Shows("towerSelect/infoButton") && !Shows("towerSelect/upgradeButton"));
  // Above the top level, where a library update can leave a tower, nothing is looked up.
  ember->level = ember->lib->maxLevel + 2;
  page().Refresh();
  driver().Tap("UnlockedTowerCard1");
  EXPECT_TRUE(Shows("towerSelect/infoButton"));
  driver().Tap("towerUnselectButton");
  EXPECT_FALSE(Shows("towerSelect"));
}

TEST_F(DeckMenuTest, AnOwnedDefenderShowsTheGoldOfItsNextLevel) {
  OpenDeckPage();
  const LibGlobals& globals = *library().globals;
  const Ref<LibDefender> lib = library().defenders[0];
  auto defender = MakeRef<DefenderProfile>(lib);
  // Again exactly the cost, taken from the defender's own state, so the card must offer the
  // upgrade.
  defender->pieces = globals.GetDefenderPieceCost(*defender);
  profile().defenders().defenders.push_back(defender);
  page().RefreshDefenders();
  // Expects the one added here to be the sole owned defender, so the profile must start without
  // any.
  driver().Expect("defendersCountText", "Found: 1/" + std::to_string(library().defenders.count()));
  // Cards are named after the library id, which need not match the index 0 used to pick the
  // defender.
  const std::string card = "DefenderCard" + std::to_string(lib->id);
  driver().Tap(card);
  EXPECT_TRUE(Shows("defenderSelect/upgradeButton") && !Shows("defenderSelect/infoButton"));
  // The defender has not been upgraded yet, so the price is the one for level 1.
  driver().Expect("defenderSelect/costText", std::to_string(globals.GetDefenderGoldCost(1)));
  EXPECT_TRUE(Shows("defenderSelect/defenderUnlocked") && !Shows("defenderSelect/defenderLocked"));

  defender->level = lib->maxLevel;
  page().RefreshDefenders();
  driver().Tap(card);
  EXPECT_TRUE(Shows("defenderSelect/infoButton") && !Shows("defenderSelect/upgradeButton"));
}

TEST_F(DeckMenuTest, UseModePutsATowerIntoTheCurrentDeckAndSaves) {
  OpenDeckPage();
  const Ref<DeckProfile> deck = profile().currentDeck().value;
  // The orders expected below are worked out from this one, so the test stops here if the starting
  // deck differs.
  ASSERT_EQ(Ids(deck), (std::vector<int>{1, 2, 3, 4, 5}));
  // A tower already in the deck swaps places with the tapped one.
  driver().Tap("UnlockedTowerCard3");
  driver().Tap("towerSelect/useButton");
  EXPECT_TRUE(page().inUseMode());
  // Tower 3 goes to the first place and tower 1 to the place that 3 held: 1, 2, 3, 4, 5 becomes 3,
  // 2, 1, 4, 5.
  driver().Tap("deckSelectController/DeckTower1");
  EXPECT_FALSE(page().inUseMode() || Shows("towerUseContainer"));
  EXPECT_EQ(Ids(deck), (std::vector<int>{3, 2, 1, 4, 5}));
  // Equal ids could still belong to a separate object; the deck has to hold the owned tower
  // itself.
  EXPECT_EQ(deck->towers[0], Owned(3));

  // Tapping the chosen tower's own tile changes nothing and leaves use mode.
  driver().Tap("UnlockedTowerCard2");
  driver().Tap("towerSelect/useButton");
  driver().Tap("deckSelectController/DeckTower2");
  EXPECT_FALSE(page().inUseMode());
  EXPECT_EQ(Ids(deck), (std::vector<int>{3, 2, 1, 4, 5}));

  // So does the cancel button.
  driver().Tap("UnlockedTowerCard2");
  driver().Tap("towerSelect/useButton");
  driver().Tap("towerUnuseButton");
  EXPECT_FALSE(page().inUseMode());

  // The deck reference taken at the start predates the restart, so the checks below fetch the
  // current deck again.
  RestartAfterSaving();
  EXPECT_EQ(Ids(profile().currentDeck().value), (std::vector<int>{3, 2, 1, 4, 5}));
  EXPECT_EQ(profile().currentDeck().value->towers[0], Owned(3));
}

TEST_F(DeckMenuTest, ATowerFromOutsideTheDeckTakesTheTappedPlace) {
  OpenDeckPage();
  // A sixth tower, owned but in no deck.
  profile().towers().towers.push_back(MakeRef<TowerProfile>(library().GetTower(6)));
  page().RefreshTowers();
  driver().Tap("UnlockedTowerCard6");
  driver().Tap("towerSelect/useButton");
  driver().Tap("deckSelectController/DeckTower2");
  // Tower 2 drops out and the others keep their places; nothing moves up to close a gap.
  EXPECT_EQ(Ids(profile().currentDeck().value), (std::vector<int>{1, 6, 3, 4, 5}));
  EXPECT_EQ(profile().currentDeck().value->towers[1], Owned(6));
}

TEST_F(DeckMenuTest, ChoosingADeckMakesItCurrentAndACopyOverwritesAnother) {
  OpenDeckPage();
  // The test addresses the decks by index up to 2.
  ASSERT_EQ(decks().count(), 3);
  // The decks start with the same order, so the ends of the third are swapped. Its 5, 2, 3, 4, 1
  // can then be recognised in the copy.
  std::swap(decks()[2]->towers[0], decks()[2]->towers[4]);
  driver().Tap("deckSelectController/DeckSelectToggle[2]");
  EXPECT_EQ(profile().currentDeck().value, decks()[2]);
  EXPECT_EQ(Ids(decks()[2]), (std::vector<int>{5, 2, 3, 4, 1}));
  driver().Expect("deckSelectController/DeckTower5", "Lv. 1");

  driver().Tap("copyDeckButton");
  driver().Until("copyDeckPopup/CopyDeckButton", 2);
  std::vector<std::string> labels;
  for (Node* button : driver().FindAll("copyDeckPopup/CopyDeckButton")) {
    labels.push_back(button->Find("text")->Require<Label>().text());
  }
  // The third deck is the current one and thus the source, so it is not offered as a target.
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2"}));
  // The button labelled 1 stands for decks()[0]: labels count from one, the list from zero.
  driver().Tap("copyDeckPopup/CopyDeckButton:1");
  driver().Absent("copyDeckPopup/window", 2);
  EXPECT_EQ(decks()[0]->towers, decks()[2]->towers);
  EXPECT_EQ(decks()[0]->towers[0], Owned(5));
  // Copying writes into the other deck but leaves the choice of the current one alone.
  EXPECT_EQ(profile().currentDeck().value, decks()[2]);

  RestartAfterSaving();
  EXPECT_EQ(profile().currentDeck().value, decks()[2]);
  EXPECT_EQ(Ids(decks()[0]), (std::vector<int>{5, 2, 3, 4, 1}));
}

TEST_F(DeckMenuTest, TheBattleTabSwitchesTheCurrentDeckToo) {
  EnterMenu();
  driver().Tap("battlePage/DeckSelectToggle[1]");
  EXPECT_EQ(profile().currentDeck().value, decks()[1]);
  RestartAfterSaving();
  EXPECT_EQ(profile().currentDeck().value, decks()[1]);
  // Shows does not wait, so the menu must be up and the loading screen gone before the mark is
  // looked for.
  driver().Until("MainMenuUI", 30);
  driver().Absent("LoadingUI", 30);
  // The picker marks the current deck when the tab shows.
  EXPECT_TRUE(Shows("battlePage/DeckSelectToggle[1]/whenOn"));
}

}  // namespace
}  // namespace qx
