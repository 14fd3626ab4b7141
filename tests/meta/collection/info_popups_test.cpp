// The tower and defender info popups: their stat texts over the whole game data, the previews of
// the hold buttons, and upgrades that are paid, refused or not affordable.
#include <cmath>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_currency.h"
#include "data/player/tower_profile.h"
#include "data/rest/currency.h"
#include "engine/assets/template_library.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/collection/defender_info_popup.h"
#include "meta/collection/stat_parameter_item.h"
#include "meta/collection/tower_info_popup.h"
#include "profile/profile_support.h"
#include "support/packed_content.h"
#include "ui/framework/controls.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/preview_test.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

using enum CurrencyType;

// Checks the numbers and texts of towers and defenders in two ways. The first tests need no menu:
// they run the stat functions over the packed library and pass each text through this check for
// emptiness, untranslated keys and broken numbers. The later ones open a real popup inside the
// main menu, credit currency through the server, press buttons by emitting their clicks, and wait
// for the answer. There the order matters: credit or spend first, then Init, because the popup is
// set up from the state it finds.
void ExpectReadable(const std::string& text, const std::string& where) {
  EXPECT_FALSE(text.empty()) << where;
  // Translation keys begin with "str_", so a text that still does has not been translated.
  EXPECT_FALSE(text.starts_with("str_")) << where << ": " << text;
  // Lowered first, so that one search finds NaN, nan, INF and inf alike.
  const std::string lower = Text::ToLower(text);
  EXPECT_EQ(lower.find("nan"), lower.npos) << where << ": " << text;
  EXPECT_EQ(lower.find("inf"), lower.npos) << where << ": " << text;
}

class StatTextsTest : public PreviewTest {
 protected:
  // A member of the fixture, so each test loads its own library and cannot see changes made by
  // another.
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

// Inclusive: the loop below runs grades 0 to 4. The tier loop differs, as it stops before maxTier.
constexpr int kTopGrade = 4;

TEST_F(StatTextsTest, EveryStatOfEveryTowerReadsWellAtEveryLevelTierAndGrade) {
  const int tiers = library->globals->maxTier;
  for (const auto& tower : library->towers) {
    const std::string name = std::string(tower->name);
    ExpectReadable(Localize(tower->title), name);
    // The key is built from the enum's name in lower case, so a value used by any tower needs a
    // "str_" entry of that name.
    ExpectReadable(Localize("str_" + Text::ToLower(EnumName(tower->damageType))), name);
    ExpectReadable(Localize("str_" + Text::ToLower(EnumName(tower->targetType))), name);
    ExpectReadable(Localize("str_" + Text::ToLower(EnumName(tower->rarity))), name);
    for (const ShownStat& shown : ShownTowerStats(*tower)) {
      ExpectReadable(shown.name, name);
      // Levels begin at the tower's own startLevel, which is also handed to ForTower as the level
      // that growth is counted from.
      for (int level = tower->startLevel; level <= tower->maxLevel; ++level) {
        for (int tier = 0; tier < tiers; ++tier) {
          for (int grade = 0; grade <= kTopGrade; ++grade) {
            const float value = shown.stat->ForTower(tower->startLevel, level, grade, tier);
            const std::string where = Format("{0} {1} level {2} tier {3} grade {4}", name,
                                             shown.name, level, tier, grade);
            // Checks the number itself as well, since formatting might turn a broken value into a
            // text that looks fine.
            EXPECT_TRUE(std::isfinite(value)) << where;
            ExpectReadable(FormatUtils::FormatValue(value, shown.stat->viewType), where);
          }
        }
        // Depends on the level alone, so it stays outside the tier and grade loops. The next level
        // is asked for even at maxLevel, where the text must read well too.
        ExpectReadable(
            CompareStat(*shown.stat, true, tower->startLevel, level, true, 0, false).text, name);
      }
    }
  }
}

TEST_F(StatTextsTest, EveryStatOfEveryDefenderReadsWellAtEveryLevel) {
  for (const auto& defender : library->defenders) {
    for (const ShownStat& shown : ShownDefenderStats(*defender)) {
      ExpectReadable(shown.name, std::string(defender->name));
      // A defender has a single loop because its value depends on the level and on neither grade
      // nor tier.
      for (int level = 1; level <= defender->maxLevel; ++level) {
        const float value = shown.stat->ForDefender(defender->startLevel, level);
        EXPECT_TRUE(std::isfinite(value)) << std::string(defender->name) << " " << level;
        ExpectReadable(FormatUtils::FormatValue(value, shown.stat->viewType), shown.name);
      }
    }
  }
}

TEST_F(StatTextsTest, ADifferenceShowsItsSignAndTheStatsUnit) {
  // The value 0.1 shows as 10% and the step 0.05 as +5%: the difference takes the same unit as the
  // value.
  const LibStat percent{.viewType = StatViewType::PERCENT, .value = 0.1f, .levelStep = 0.05f};
  EXPECT_EQ(CompareStat(percent, true, 1, 1, true, 0, false).text,
            "10%<color=#00FF00> +5%</color>");
  // A negative step brings its own minus sign, so no plus is put before it. The colour stays the
  // same as for a gain.
  const LibStat falling{.value = 10, .levelStep = -1};
  const StatRowText lower = CompareStat(falling, true, 1, 1, true, 0, false);
  EXPECT_EQ(lower.text, "10<color=#00FF00> -1</color>");
  EXPECT_EQ(lower.compare, StatCompare::LEVEL);
  // The grade wins over the next level; a defender knows neither grades nor tiers.
  const LibStat attack{.value = 10, .levelStep = 1, .gradeStep = 4, .tierStep = 2};
  // Two grades of 4 give +8, although the next level, worth +1, is asked for as well.
  EXPECT_EQ(CompareStat(attack, true, 1, 1, true, 2, false).text, "10<color=#00FF00> +8</color>");
  // No next level and no grade here, so the one tier step of 2 is what shows.
  EXPECT_EQ(CompareStat(attack, true, 1, 1, false, 0, true).text, "10<color=#00FF00> +2</color>");
  // The second argument says whether the stat is a tower's. For a defender the grade and tier
  // asked for are ignored, although the stat has steps for both.
  EXPECT_FALSE(CompareStat(attack, false, 1, 1, false, 1, true).changed);
  // Level 3 is two steps above the start, so 10 + 2 x 1 = 12. With no preview asked for, no
  // coloured part follows.
  EXPECT_EQ(CompareStat(attack, true, 1, 3, false, 0, false).text, "12");
  // 212.5 goes to the even 212, the same rounding as on the deck page. Without a second value no
  // difference is added.
  EXPECT_EQ(TowerInfoPopup::CritDamageText(2.125f, std::nullopt), "212%");
  EXPECT_EQ(TowerInfoPopup::CritDamageText(2.115f, 0.01f), "212% <color=#0AFD00>+1%</color>");
}

class InfoPopupTest : public MenuTest {
 protected:
  // The amounts that the test grants through the server are the cheats'; the server's own tests
  // hold the rule of what a client may claim.
  InfoPopupTest() { options.cheats = true; }

  // Open hangs its popup under the main menu's node, so the menu has to exist before any test body
  // runs.
  void SetUp() override { EnterMenu(); }

  template <class T>
  T& Open(const char* key) {
    Node& menu = FindClosed<MainMenuUI>().node();
    // Makes a new popup at each call. A test that wants to see one popup reused calls Init on it
    // again.
    return Service<TemplateLibrary>().Get(key).Instantiate(menu).Require<T>();
  }

  void Credit(CurrencyType type, int value, int id = 0) { Grant(type, value, id); }
  void SpendAllGold() {
    bool done = false;
    ProfileExtension::MinusGold(contexts(), profile().gold().value, "Test",
                                [&](bool) { done = true; });
    // Returns once the answer is in, so a popup opened afterwards already finds the purse empty.
    Await([&] { return done; });
  }

  static const LibraryData& library() { return LibraryOf(contexts()); }
  // The table is indexed by rarity and then by step. Step 0 is the price of the first upgrade,
  // step 1 that of the one after.
  static const LibUpgradeTower& FirstStep(const LibTower& tower) {
    return *library().globals->upgradeTowers[static_cast<int>(tower.rarity)][0];
  }

  template <class T>
  T& In(Node& popup, std::string_view name) {
    return Named(popup, name).Require<T>();
  }
  static Node& Named(Node& popup, std::string_view name) {
    Node* found = popup.Find(name);
    // Stops with the missing name in the message instead of going on to use a null pointer.
    Check(found, "No {} in the popup", name);
    return *found;
  }
  static std::vector<std::string> RowTexts(Node& popup) {
    std::vector<std::string> texts;
    // Texts come in the order in which the walk meets the rows; the preview test relies on this
    // when it takes the attack by its index.
    popup.Walk([&](Node& node) {
      if (const auto* row = node.Get<StatParameterItem>()) {
        texts.push_back(row->valueText());
      }
    });
    return texts;
  }
  static int Differences(Node& popup) {
    int count = 0;
    for (const std::string& text : RowTexts(popup)) {
      // A row counts when its text holds the colour tag that CompareStat puts around a difference.
      // The comparison adds 1 or 0.
      count += text.find("<color=#00FF00>") != text.npos;
    }
    return count;
  }
  static bool Animating() {
    // Other sources can block input at the same time, so just the animation bit is tested.
    return (global().eventSystemBlocker().value & BlockerSource::ANIMATION) != BlockerSource::NONE;
  }

  // The first tower of the first deck, which every player owns.
  Ref<TowerProfile> ember() { return ProfileExtension::OwnedTower(profile(), 1); }
};

TEST_F(InfoPopupTest, TheHoldButtonsPreviewTheNextLevelGradeAndTier) {
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), ember(), [] {}, {});
  driver().Wait(0.3f);
  Node& node = popup.node();
  // A new player lacks the pieces, so nothing is previewed until a button is held.
  EXPECT_EQ(Differences(node), 0);
  EXPECT_TRUE(Named(node, "levelHold").activeSelf());
  EXPECT_FALSE(In<Button>(node, "updradeButton").interactable());
  EXPECT_TRUE(Named(node, "updradeDisableButton").activeSelf());

  const LibTower& lib = *ember()->lib;
  // The texts are read between press and release, because the release takes the preview away
  // again.
  const auto hold = [&](const char* name) {
    In<HoldButton>(node, name).OnPointerDown(PointerEvent{});
    const std::vector<std::string> texts = RowTexts(node);
    In<HoldButton>(node, name).OnPointerUp(PointerEvent{});
    return texts;
  };
  // Gives the difference from the current level at grade 0 and tier 0, not the new total, since
  // the row shows the gain after the old value.
  const auto attack = [&](int level, int grade, int tier) {
    return lib.attack->ForTower(lib.startLevel, level, grade, tier) -
           lib.attack->ForTower(lib.startLevel, ember()->level, 0, 0);
  };
  // Rows: damage type, target, attack, ...
  const std::string plain = FormatUtils::FormatValue(
      lib.attack->ForTower(lib.startLevel, ember()->level, 0, 0), StatViewType::NUMBER);
  const auto expectAttack = [&](const std::vector<std::string>& rows, float difference) {
    // Guards the index below. A fatal check inside a lambda leaves only the lambda, so the test
    // goes on with the next button.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], Format("{0}<color=#00FF00> +{1}</color>", plain,
                              FormatUtils::FormatValue(difference, StatViewType::NUMBER)));
  };
  expectAttack(hold("levelHold"), attack(ember()->level + 1, 0, 0));
  expectAttack(hold("gradeHold"), attack(ember()->level, 1, 0));
  // A tower whose attack does not grow with the tier would show no difference in this row.
  if (lib.attack->tierStep > 0 || lib.attack->tierMul) {
    expectAttack(hold("tierHold"), attack(ember()->level, 0, 1));
  }
  EXPECT_EQ(Differences(node), 0);  // released

  // Without the pieces a tap that gets through anyway sends nothing.
  const int gold = profile().gold().value;
  const int level = ember()->level;
  // Emits the click directly, which gets past the button being disabled; the popup itself has to
  // refuse.
  In<Button>(node, "updradeButton").onClick.Emit();
  driver().Wait(0.5f);
  EXPECT_FALSE(driver().FindAll("DialogPopup").size());
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_EQ(ember()->level, level);
}

TEST_F(InfoPopupTest, TheUseButtonClosesThePopupAndThenAsksOnce) {
  int uses = 0;
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), ember(), [] {}, [&] { ++uses; });
  driver().Wait(0.3f);
  Button& use = In<Button>(popup.node(), "useButton");
  EXPECT_TRUE(use.node().activeSelf());
  // Two clicks in a row must lead to one call, and the popup has to be closed by the end.
  use.onClick.Emit();
  use.onClick.Emit();
  driver().Wait(0.5f);
  EXPECT_FALSE(popup.isOpen());
  EXPECT_EQ(uses, 1);

  // Without an action there is no use button, and without an upgrade action no buttons at all.
  popup.Init(contexts(), ember(), [] {}, {});
  driver().Wait(0.3f);
  EXPECT_FALSE(use.node().activeSelf());
  popup.Init(contexts(), ember(), {}, {});
  driver().Wait(0.3f);
  EXPECT_FALSE(Named(popup.node(), "buttons").activeSelf());
}

TEST_F(InfoPopupTest, AnUpgradeIsPaidOnceAndPulsesTheChangedRows) {
  const Ref<TowerProfile> tower = ember();
  const LibUpgradeTower& step = FirstStep(*tower->lib);
  const LibUpgradeTower& after =
      *library().globals->upgradeTowers[static_cast<int>(tower->lib->rarity)][1];
  // Enough for two levels, so that only the popup can keep a second tap from buying the second.
  Credit(TOWER, step.pieceCosts + after.pieceCosts, 1);
  // Gold for both steps too, so neither price could stop the second click.
  Credit(GOLD, step.goldCost + after.goldCost);
  const int gold = profile().gold().value;
  const int level = tower->level;

  int upgrades = 0;
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), tower, [&] { ++upgrades; }, {});
  driver().Wait(0.3f);
  Node& node = popup.node();
  // With the pieces at hand every growing row shows the next level at once.
  EXPECT_GT(Differences(node), 0);
  // The preview is shown permanently now, so the button for holding it has no purpose and is
  // hidden.
  EXPECT_FALSE(Named(node, "levelHold").activeSelf());
  Button& upgrade = In<Button>(node, "updradeButton");
  EXPECT_TRUE(upgrade.interactable());

  upgrade.onClick.Emit();
  upgrade.onClick.Emit();  // a second tap before the answer
  Await([&] { return upgrades > 0; });
  // Input is blocked while the rows pulse. The check follows the callback directly, and a second
  // and a half later the block must be lifted.
  EXPECT_TRUE(Animating());
  driver().Wait(1.5f);
  EXPECT_FALSE(Animating());
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(tower->level, level + 1);
  // One step's price is gone; the gold for the second is still there, which shows that the second
  // click bought nothing.
  EXPECT_EQ(profile().gold().value, gold - step.goldCost);
  EXPECT_GT(Differences(node), 0);  // the pieces suffice for the level after
}

TEST_F(InfoPopupTest, TooLittleGoldAsksAndCostsNothing) {
  const Ref<TowerProfile> tower = ember();
  // The pieces are given and the gold is taken, so gold is the one thing lacking.
  Credit(TOWER, FirstStep(*tower->lib).pieceCosts, 1);
  SpendAllGold();
  int upgrades = 0;
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), tower, [&] { ++upgrades; }, {});
  driver().Wait(0.3f);
  const int level = tower->level;
  const int pieces = tower->pieces;

  In<Button>(popup.node(), "updradeButton").onClick.Emit();
  driver().Until("DialogPopup", Driver::kPatience);
  driver().Tap("DialogPopup/acceptButton");
  driver().Wait(0.5f);
  EXPECT_FALSE(popup.isOpen());
  // Accepting the dialog closes the popup and asks for the gold part of the shop.
  EXPECT_TRUE(global().moveToShop().gold);
  EXPECT_EQ(upgrades, 0);
  EXPECT_EQ(tower->level, level);
  EXPECT_EQ(tower->pieces, pieces);
  EXPECT_EQ(profile().gold().value, 0);
}

TEST_F(InfoPopupTest, ARefusedUpgradeChangesNothingAndIsNotCelebrated) {
  const Ref<TowerProfile> tower = ember();
  Credit(GOLD, FirstStep(*tower->lib).goldCost);
  // Written into the client's copy alone, while the gold is credited properly. The client lets the
  // upgrade through and the server turns it down.
  tower->pieces = FirstStep(*tower->lib).pieceCosts;  // more than the server knows of
  const int gold = profile().gold().value;
  int upgrades = 0;
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), tower, [&] { ++upgrades; }, {});
  driver().Wait(0.3f);

  In<Button>(popup.node(), "updradeButton").onClick.Emit();
  // The refusal has come back once nothing waits for the server any more.
  driver().Wait(0.1f);
  // The short wait before this matters: checked at once, nothing might be waiting yet because the
  // request had not started.
  ASSERT_TRUE(driver().StepUntil([&] { return global().waiting().value == WaitingSource::NONE; },
                                 Driver::kPatience));
  // One more second, so that a celebration started late would still be caught.
  driver().Wait(1);
  EXPECT_FALSE(Animating());
  EXPECT_EQ(upgrades, 0);
  EXPECT_EQ(profile().gold().value, gold);
  EXPECT_EQ(tower->level, ember()->lib->startLevel);
}

TEST_F(InfoPopupTest, AtTheTopLevelThereIsNothingToBuy) {
  const Ref<TowerProfile> tower = ember();
  tower->level = tower->lib->maxLevel;
  // More than enough pieces, so the level alone is what removes the button.
  tower->pieces = 99999;
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  popup.Init(contexts(), tower, [] {}, {});
  driver().Wait(0.3f);
  Node& node = popup.node();
  EXPECT_FALSE(Named(node, "updradeButton").activeSelf());
  EXPECT_TRUE(Named(node, "spaceButton").activeSelf());
  EXPECT_FALSE(Named(node, "levelHold").activeSelf());
  // The critical damage has its own label, which Differences does not count, so its preview is
  // looked for by the plus sign.
  EXPECT_EQ(In<Label>(node, "critDamageText").text().find('+'), std::string::npos);
  EXPECT_EQ(Differences(node), 0);
}

TEST_F(InfoPopupTest, ATowerOfTheLibraryShowsHowItIsObtained) {
  auto& popup = Open<TowerInfoPopup>("TowerInfo");
  const Ref<LibTower> owned = ember()->lib;
  // This form of Init takes a tower of the library without any actions, so there are no buttons
  // even though the player owns the tower.
  popup.Init(contexts(), owned);
  driver().Wait(0.3f);
  Node& node = popup.node();
  EXPECT_FALSE(Named(node, "buttons").activeSelf());
  EXPECT_FALSE(Named(node, "openDescriptionPanel").activeSelf());

  // The last tower unlocks at a rank still ahead.
  const auto& unlocks = library().globals->towerUnlocks;
  const auto later = unlocks.Find([](const auto& entry) { return entry->rank > 1; });
  // Find may come back empty, and the id is used on the next line.
  ASSERT_TRUE(later);
  popup.Init(contexts(), library().GetTower(later->id));
  driver().Wait(0.3f);
  EXPECT_TRUE(Named(node, "unlockDescriptionPanel").activeSelf());
  EXPECT_FALSE(Named(node, "openDescriptionPanel").activeSelf());
}

TEST_F(InfoPopupTest, ADefenderIsUpgradedByItsFlatPrices) {
  // One piece more than the price: the first makes the defender owned, the rest pay for the
  // upgrade. The tower tests need no such extra, as their tower is owned from the start.
  Credit(DEFENDER, 1 + library().globals->defenderUpgradePieceCosts[0], 1);
  Credit(GOLD, library().globals->defenderUpgradeGoldCosts[0]);
  const Ref<DefenderProfile> defender = profile().defenders().defenders[0];
  int upgrades = 0;
  auto& popup = Open<DefenderInfoPopup>("DefenderInfo");
  popup.Init(contexts(), defender, [&] { ++upgrades; }, {});
  driver().Wait(0.3f);
  Node& node = popup.node();
  EXPECT_FALSE(Named(node, "levelHold").activeSelf());
  // Kept so that the release can be compared with the very same number of previewed rows.
  const int shown = Differences(node);
  EXPECT_GT(shown, 0);
  // The grade changes nothing of a defender: holding it hides the preview.
  In<HoldButton>(node, "gradeHold").OnPointerDown(PointerEvent{});
  EXPECT_EQ(Differences(node), 0);
  In<HoldButton>(node, "gradeHold").OnPointerUp(PointerEvent{});
  EXPECT_EQ(Differences(node), shown);

  // As with towers, the second click comes before the answer and must not buy anything.
  In<Button>(node, "updradeButton").onClick.Emit();
  In<Button>(node, "updradeButton").onClick.Emit();
  Await([&] { return upgrades > 0; });
  driver().Wait(1);
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(defender->level, 2);
  EXPECT_FALSE(Animating());
}

}  // namespace
}  // namespace qx
