// What the chest popup lists and which buttons it shows, from the game data alone.
#include <gtest/gtest.h>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_chest.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_reward_item.h"
#include "meta/rewards/towers_drop_display.h"
#include "support/packed_content.h"

namespace qx {
namespace {

using Type = ChestRewardItemType;

// Builds one drop rule of a chest. With the defaults a rule does not depend on the rank:
// `countRank` is empty, so `count` alone decides the amount. A rule counts as certain when
// `chance` is 1 and `random` is false; the cases below vary one of the two at a time.
Ref<LibChestItem> Rule(RarityType rarity, int count, float chance, bool random = false,
                       List<std::int32_t> countRank = {}) {
  return Share(LibChestItem{.rarity = rarity,
                            .count = count,
                            .chance = chance,
                            .random = random,
                            .countRank = std::move(countRank)});
}

// Flattens the rows into one string, so a single comparison checks types, order, certainty and
// amounts together. A "?" after the type marks a row that is not guaranteed, and each row ends
// with "; ", so no rows give an empty string.
std::string Show(const std::vector<ChestContentRow>& rows) {
  std::string shown;
  for (const ChestContentRow& row : rows) {
    shown += std::string(EnumName(row.type)) + (row.guaranteed ? " " : "? ") +
             ChestRewardItem::CountText(row.type, row.min, row.max) + "; ";
  }
  return shown;
}

// The rank picks an entry of `goldRank`, counted from 1, and adds it to the base. Rank 1 gives 50
// + 100 = 150; rank 7 is past the three entries and takes the last, 50 + 300 = 350. Crystals have
// no rank list here, so they stay at 2.
TEST(ChestContents, AmountsFollowTheRankAndStopAtTheLastEntry) {
  LibChest chest{.gold = 50, .crystal = 2, .goldRank = {100, 200, 300}};
  EXPECT_EQ(Show(ChestInfoPopup::Contents(chest, 1)), "GOLD 150; CRYSTAL 2; ");
  EXPECT_EQ(Show(ChestInfoPopup::Contents(chest, 7)), "GOLD 350; CRYSTAL 2; ");
  // With an empty rank list the base amount stands alone, and an amount of zero makes no row at
  // all.
  chest.goldRank = {};
  chest.crystal = 0;
  EXPECT_EQ(Show(ChestInfoPopup::Contents(chest, 3)), "GOLD 50; ");
}

// Rules of one rarity merge into one row. The lower bound sums the certain rules and the upper
// bound sums all of them, so 2 certain and 3 at a half chance read as "x2~5".
TEST(ChestContents, UnitsAreGuaranteedOnlyWhenEveryRuleOfTheirRarityIsCertain) {
  struct Case {
    const char* name;
    List<Ref<LibChestItem>> towers;
    int rank;
    std::string shown;
  };
  using enum RarityType;
  // The random rule has a chance of 1 and still adds nothing to the lower bound, hence "x0~4". In
  // the rank case the list ends at 5, so rank 5 gives 1 + 5 = 6. The legendary rule comes first in
  // its list but its row comes last, because rows follow the rarity and not the order of the
  // rules.
  const Case cases[] = {
      {"one rule is a chance", {Rule(COMMON, 2, 1), Rule(COMMON, 3, 0.5f)}, 1, "TCOMMON? x2~5; "},
      {"both are certain", {Rule(COMMON, 2, 1), Rule(COMMON, 3, 1)}, 1, "TCOMMON x5; "},
      {"a random rule is a chance", {Rule(RARE, 4, 1, /*random=*/true)}, 1, "TRARE? x0~4; "},
      {"a rank past the list takes its end",
       {Rule(UNIQUE, 1, 1, false, {0, 2, 5})},
       5,
       "TUNIQUE x6; "},
      {"rarities keep their order",
       {Rule(LEGENDARY, 1, 0.1f), Rule(COMMON, 3, 1)},
       1,
       "TCOMMON x3; TLEGENDARY? x0~1; "},
      {"nothing to give", {Rule(COMMON, 0, 1), Rule(RARE, 0, 0.5f)}, 1, ""},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(Show(ChestInfoPopup::Contents(LibChest{.towers = each.towers}, each.rank)),
              each.shown)
        << each.name;
  }
  // Cosmetics come before units, and a defender gets a D type where a tower of the same rarity
  // gets a T type.
  const LibChest chest{.defenders = {Rule(RARE, 2, 1)}, .avatarFrames = 1, .flags = 2};
  EXPECT_EQ(Show(ChestInfoPopup::Contents(chest, 1)), "AVATAR_FRAME x1; FLAG x2; DRARE x2; ");
}

// Gold ignores the lower bound and has no "x". For the other types equal bounds collapse to one
// number, and EMPTY gives no text whatever its bounds are.
TEST(ChestContents, GoldAndCrystalsShowTheirBareNumber) {
  EXPECT_EQ(ChestRewardItem::CountText(Type::GOLD, 0, 120), "120");
  EXPECT_EQ(ChestRewardItem::CountText(Type::EMOJI, 1, 1), "x1");
  EXPECT_EQ(ChestRewardItem::CountText(Type::DLEGENDARY, 2, 5), "x2~5");
  EXPECT_EQ(ChestRewardItem::CountText(Type::EMPTY, 0, 3), "");
}

// The buttons depend on the source, the count and whether there is a price. A count of 0 hides the
// whole container for COOP and BATTLE_PASS_INF, while INBOX still offers its one button. Several
// chests add the second button for COOP and OTHER, but not for the rank track, where a count of 2
// still shows one.
TEST(ChestButtons, EachSourceHasItsButtons) {
  struct Case {
    ChestSource source;
    int count;
    bool priced;
    std::string shown;
  };
  using enum ChestSource;
  const Case cases[] = {
      {COOP, 0, false, "none"},
      {COOP, 3, false, "open all str_open_one"},
      {OTHER, 1, false, "open str_open"},
      {SHOP_CHEST, 1, true, "open str_buy"},
      {OTHER, 2, true, "open all str_buy"},
      {BATTLE_PASS_INF, 0, false, "none"},
      {INBOX, 0, false, "open str_open"},
      {PVP_NORMAL, 2, false, "open str_open"},
      // A paid reward of the rank track is one reward, as a free one is.
      {PVP_PAYED, 2, false, "open str_open"},
      {SUPPORT, 1, false, "video "},
  };
  for (const Case& each : cases) {
    const ChestButtons buttons = ChestInfoPopup::ButtonsFor(each.source, each.count, each.priced);
    // When the container is off, the separate flags are not looked at. The text of the open button
    // is added without a check of `open`, so the "video " case also proves that this text is empty
    // for SUPPORT.
    std::string shown = buttons.container ? "" : "none";
    if (buttons.container) {
      shown += buttons.open ? "open " : "";
      shown += buttons.openAll ? "all " : "";
      shown += buttons.video ? "video " : "";
      shown += buttons.openText;
    }
    EXPECT_EQ(shown, each.shown) << EnumName(each.source) << " " << each.count;
  }
}

// The expected lists are worked out from the packed game data instead of being written down, so a
// change of the towers or unlocks in the data does not by itself break these tests.
class DropChances : public testing::Test {
 protected:
  // The towers of one rarity that the game data shows, from `ids` in their order.
  List<std::int32_t> Shown(RarityType rarity, const std::vector<int>& ids) const {
    List<std::int32_t> shown = List<std::int32_t>::Empty();
    for (const int id : ids) {
      const Ref<LibTower> tower = library->GetTower(id);
      // The tower is used without a null check, so each id passed in has to exist in the library.
      if (tower->rarity == rarity && tower->show) {
        shown.push_back(id);
      }
    }
    return shown;
  }
  // Unlocks add up over the ranks: all with a rank up to the given one count, in the order of the
  // unlock list, which the rows are expected to keep.
  std::vector<int> UnlockedAt(int rank) const {
    std::vector<int> ids;
    for (const auto& unlock : library->globals->towerUnlocks) {
      if (unlock->rank <= rank) {
        ids.push_back(unlock->id);
      }
    }
    return ids;
  }

  // gtest builds a new fixture for each test, so a test may change this library without touching
  // the next one.
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

// Walks the three sources of towers in their order of priority: the chest's fixed list, then the
// unlocks up to the rank, then the whole library. Each step empties or fills one source and leaves
// the rest as it was.
TEST_F(DropChances, TowersComeFromTheFixedListElseTheUnlocksElseAll) {
  using enum RarityType;
  LibChest chest{.towers = {Rule(COMMON, 2, 1), Rule(RARE, 1, 0.25f)}};
  // From the last rule to the first.
  auto rows = TowersDropDisplay::Rows(*library, chest, 1);
  // Has to stop the test on failure, since the next lines index into the rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].type, Type::TRARE);
  EXPECT_EQ(rows[0].chance, 0.25f);
  EXPECT_EQ(rows[0].ids, Shown(RARE, UnlockedAt(1)));
  EXPECT_EQ(rows[1].ids, Shown(COMMON, UnlockedAt(1)));
  // Rank 6 must reach more rare towers than rank 1, which shows that the rank passed in really
  // filters the unlocks.
  EXPECT_NE(TowersDropDisplay::Rows(*library, chest, 6)[0].ids, rows[0].ids);

  // A tower that the game does not show yet is left out.
  const int hidden = rows[1].ids[0];
  // The entry is swapped for a copy before `show` is cleared, so whoever else holds the old tower
  // object keeps it unchanged.
  for (Ref<LibTower>& tower : library->towers) {
    if (tower->id == hidden) {
      tower = Share(*tower);
      tower->show = false;
    }
  }
  EXPECT_FALSE(TowersDropDisplay::Rows(*library, chest, 1)[1].ids.Contains(hidden));

  // Inserting at the front reverses the library's order. The comparison would pass by accident if
  // the fixed list had the same order as the library; reversed, it proves that the chest's own
  // order is kept.
  std::vector<int> fixed;
  for (const auto& tower : library->towers) {
    fixed.insert(fixed.begin(), tower->id);
  }
  for (const int id : fixed) {
    chest.fixedTowers.push_back(static_cast<std::uint16_t>(id));
  }
  EXPECT_EQ(TowersDropDisplay::Rows(*library, chest, 1)[1].ids, Shown(COMMON, fixed));

  chest.fixedTowers = {};
  // With the fixed list cleared above and the unlocks emptied here, the last source is left. The
  // globals are copied first and then swapped in, so the shared object is not edited in place.
  auto globals = Share(*library->globals);
  globals->towerUnlocks = {};
  library->globals = globals;
  std::vector<int> all;
  for (const auto& tower : library->towers) {
    all.push_back(tower->id);
  }
  EXPECT_EQ(TowersDropDisplay::Rows(*library, chest, 1)[0].ids, Shown(RARE, all));
}

TEST_F(DropChances, OnlyRulesThatGiveAndThePoolsOfEmojisAndAvatarsHaveRows) {
  using enum RarityType;
  // The UNIQUE rule gives 0 at ranks 1 and 2 and 1 at rank 3. The COMMON rule has a count of 0 and
  // no rank list, so it has no row at either rank tested.
  LibChest chest{.towers = {Rule(COMMON, 0, 1), Rule(UNIQUE, 0, 0.5f, false, {0, 0, 1})},
                 .defenders = {Rule(RARE, 1, 1)},
                 .avatarsPool = {3, 4},
                 .avatarFramesPool = {1},
                 .emojisPool = {2}};
  // A rank past the list of a rule adds nothing here.
  auto rows = TowersDropDisplay::Rows(*library, chest, 5);
  // Rank 5 leaves the defender, the emoji and the avatar. The pool of avatar frames adds no row of
  // its own.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, Type::DRARE);
  for (const int id : rows[0].ids) {
    EXPECT_EQ(library->GetDefender(id)->rarity, RARE);
  }
  EXPECT_EQ(rows[1].type, Type::EMOJI);
  EXPECT_EQ(rows[1].ids, List<std::int32_t>{2});
  EXPECT_EQ(rows[2].type, Type::AVATAR);
  EXPECT_EQ(rows[2].chance, 1);
  // Rank 3 takes the third entry, 0 + 1 = 1, so the unique row appears and stands ahead of the
  // defender's.
  rows = TowersDropDisplay::Rows(*library, chest, 3);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].type, Type::TUNIQUE);
}

}  // namespace
}  // namespace qx
