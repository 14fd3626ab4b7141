// The bots of the game's own library: the decks that they bring to each rank, and how they merge.
#include <map>

#include <gtest/gtest.h>

#include "data/battle/lib_bot.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "support/packed_content.h"

namespace qx {
namespace {

class PackedBotsTest : public testing::Test {
 protected:
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

// A bot of a rank plays only towers that a player of that rank can have, and every tower comes
// up in some bot's deck once it is unlocked.
TEST_F(PackedBotsTest, EachRanksDecksHoldTheTowersUnlockedByThen) {
  std::map<int, int> unlockRank;
  for (const Ref<LibTowerUnlock>& unlock : library->globals->towerUnlocks) {
    unlockRank[unlock->id] = unlock->rank;
  }
  for (const bool coop : {false, true}) {
    const List<Ref<LibBotGen>>& gens = coop ? library->bot->coopGens : library->bot->pvpGens;
    std::map<int, int> firstPlayed;  // by tower, the lowest rank whose bot plays it
    for (int rank = 1; rank <= gens.count(); ++rank) {
      for (const List<std::uint16_t>& setup : gens[rank - 1]->setups) {
        for (const int id : setup) {
          ASSERT_TRUE(unlockRank.contains(id)) << id;
          EXPECT_LE(unlockRank[id], rank) << (coop ? "co-op" : "PvP") << " tower " << id;
          firstPlayed.try_emplace(id, rank);
        }
      }
    }
    for (const Ref<LibTower>& tower : library->towers) {
      ASSERT_TRUE(firstPlayed.contains(tower->id)) << (coop ? "co-op" : "PvP") << tower->name;
      EXPECT_EQ(firstPlayed[tower->id], unlockRank[tower->id])
          << (coop ? "co-op" : "PvP") << " bots hold back " << tower->name;
    }
  }
}

// A swap or a copy frees no field: a bot that preferred one would do it again and again once its
// field is full. Every other kind is merged first.
TEST_F(PackedBotsTest, SwappingAndCopyingKindsMergeLast) {
  const List<Ref<LibBotTower>>& unite = library->bot->unitePriorityList;
  ASSERT_EQ(unite.count(), library->towers.count());
  bool swapperSeen = false;
  for (const Ref<LibBotTower>& entry : unite) {
    const Ref<LibTower> tower = library->GetTower(entry->id);
    ASSERT_TRUE(tower) << entry->id;
    const bool swapper =
        tower->FindEffect(TowerEffectType::CASTLING) || tower->FindEffect(TowerEffectType::JOKER);
    EXPECT_TRUE(swapper || !swapperSeen) << tower->name << " is merged after a swapping kind";
    swapperSeen |= swapper;
  }
  EXPECT_EQ(library->bot->upgradePriorityList.count(), library->towers.count());
}

}  // namespace
}  // namespace qx
