/*
 * Checks how grants and payments change a player's stored save on a running local server. Add and
 * Pay each send one request and return its answer; a refused one carries no change or no currency.
 * Tests then compare that answer with the library's content or with the save loaded afterwards, in
 * one case after a restart.
 */
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_chest.h"
#include "data/rest/currency.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;

class WalletTest : public ServerTest {
 protected:
  CurrencyRes Add(CurrencyType type, int value, int id = 0) {
    return Grant(player, MakeCurrency(type, value, id));
  }
  CurrencyRes Pay(CurrencyType type, int value) {
    return Ask<endpoint::CurrencyMinus>(player, {.currency = MakeCurrency(type, value)});
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(WalletTest, BalancesAreTotalsThatNeitherGoNegativeNorOverflow) {
  for (const CurrencyType type : {GOLD, CRYSTAL, GEAR, COOP_KEY}) {
    // The answer carries the new balance, not the 10 added, so a starting balance does no harm.
    // Paying total - 3 leaves 3, and adding INT32_MAX to that stops at INT32_MAX.
    const int total = Add(type, 10).currency->value;
    EXPECT_FALSE(Pay(type, total + 1).change);
    EXPECT_FALSE(Pay(type, -1).change);
    EXPECT_FALSE(Add(type, -1).change);
    EXPECT_EQ(Pay(type, total - 3).currency->value, 3);
    EXPECT_EQ(Add(type, INT32_MAX).currency->value, INT32_MAX);
  }
  EXPECT_FALSE(Pay(TOWER, 1).change);
}

TEST_F(WalletTest, TowersStayInTheOrderInWhichTheyWereGained) {
  EXPECT_TRUE(Add(TOWER, 1, 12).towerResult->isNew);
  EXPECT_TRUE(Add(TOWER, 3, 7).towerResult->isNew);
  EXPECT_FALSE(Add(TOWER, 4, 12).towerResult->isNew);
  EXPECT_FALSE(Add(TOWER, 1, 9999).change);
  Restart();
  const auto towers = Load(player).towers;
  // Tower 12 keeps position 5 although it was granted again after tower 7. Its first grant of 1
  // became the tower itself, so only the later 4 are pieces.
  ASSERT_EQ(towers.count(), 7);
  EXPECT_EQ(Json::Write(towers[5]),
            Json::Write(SaveTower{12, library->GetTower(12)->startLevel, 4}));
  EXPECT_EQ(towers[6]->id, 7);
}

TEST_F(WalletTest, ACosmeticIsGainedOnce) {
  EXPECT_TRUE(Add(FLAG, 1, 5).change);
  EXPECT_FALSE(Add(FLAG, 1, 5).change);
  EXPECT_FALSE(Add(FLAG, 1, 9999).currency);
  EXPECT_EQ(Load(player).flags->news, List<std::int32_t>{5});
}

TEST_F(WalletTest, PassPointsFillLevels) {
  const auto& levels = library->battlePass->seasons[0]->rewards;
  // One point more than the first two levels need: two levels fill and 1 point is left.
  EXPECT_EQ(*Add(BP_POINTS, levels[0]->points + levels[1]->points + 1).currency,
            (LibCurrency{1, BP_POINTS, 2}));
}

TEST_F(WalletTest, EveryChestCreditsWhatItTellsAndOnlyUnlockedTowers) {
  // An owned tower counts as one piece, because the first piece of a new tower unlocks it: 3
  // pieces give 1 tower and 2 pieces, still 3.
  const auto worth = [](const SaveGetRes& save) {
    int pieces = save.towers.count();
    for (const auto& tower : save.towers) {
      pieces += tower->pieces;
    }
    return pieces;
  };
  int allPieces = 0;
  for (const Ref<LibChest>& chest : library->chests) {
    SCOPED_TRACE(chest->name);
    const SaveGetRes before = Load(player);
    const ChestOpenResult result = *Add(CHEST, 3, chest->id).chestOpenResult;
    const SaveGetRes after = Load(player);
    // Three chests are opened at once, so the gold is at least three times the chest's own amount.
    EXPECT_GE(result.goldDelta, 3 * chest->gold);
    EXPECT_EQ(after.currency->gold, before.currency->gold + result.goldDelta);
    EXPECT_EQ(after.emojis->unlocked.count(),
              before.emojis->unlocked.count() + result.emojis.count());
    int pieces = 0;
    for (const auto& piece : result.pieces) {
      pieces += piece->count;
      const auto unlock = library->globals->towerUnlocks.Find(
          [&](const auto& each) { return each->id == piece->towerId; });
      EXPECT_TRUE(chest->fixedTowers.Contains(piece->towerId) || unlock->rank == 1);
    }
    EXPECT_EQ(worth(after), worth(before) + pieces);
    allPieces += pieces;
  }
  // Keeps the test from passing when no chest gave a piece.
  EXPECT_GT(allPieces, 0);
}

}  // namespace
}  // namespace qx::local
