// Every tower of the game's own library, played by the bots in battles to their end.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/restore/statistic_data.h"
#include "support/packed_content.h"

namespace qx {
namespace {

constexpr float kTick = 0.05f;
// Strong decks hold out in co-op for over an hour, while the monsters keep growing.
constexpr int kMaxTicks = 4 * 60 * 60 / kTick;
constexpr int kDeckSize = 5;

class LibraryTowersTest : public testing::Test {
 protected:
  // The towers of the library from `first` on, going round to its start.
  Ref<PlayerInfo> Deck(int first) {
    auto info = MakeRef<PlayerInfo>();
    info->boardId = library->globals->defaultBoard;
    info->critDamage = library->globals->startCritDamage;
    info->deckProfile = MakeRef<DeckProfile>();
    for (int slot = 0; slot < kDeckSize; ++slot) {
      const Ref<LibTower>& tower = library->towers[(first + slot) % library->towers.count()];
      info->deckProfile->towers.push_back(MakeRef<TowerProfile>(tower));
    }
    return info;
  }

  // Both sides' decks are slices of the library, and the damage of each slot goes to its tower.
  void PlayToTheEnd(BattleType type, int first) {
    MasterBattleSetup setup{
        .seed = static_cast<std::uint64_t>(first + 1), .playerIsBot = true, .enemyIsBot = true};
    setup.battle = {library->battles.Find([&](auto& battle) { return battle->type == type; }),
                    Deck(first), Deck(first + kDeckSize)};
    setup.battle.meta.num = 100;
    MasterBattle master(library, setup, [](std::uint8_t, Bytes) {});
    for (int tick = 0; tick < kMaxTicks && !master.outcome(); ++tick) {
      master.Resume();
      master.Tick(kTick);
    }
    const Contexts& contexts = master.contexts();
    ASSERT_TRUE(master.outcome());
    EXPECT_EQ(std::min(Side::Health(contexts, true), Side::Health(contexts, false)), 0);
    for (const bool player : kSides) {
      const StatisticData& statistic = Side::Statistic(contexts, player);
      EXPECT_GT(statistic.build, 0);
      const auto& towers = (player ? setup.battle.player : setup.battle.enemy)->deckProfile->towers;
      for (int slot = 0; slot < kDeckSize; ++slot) {
        damages[towers[slot]->lib->id] += statistic.damages[slot];
      }
    }
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  std::map<int, float> damages;  // by tower id
};

// A bot builds whatever its deck draws, so a tower that one battle leaves out fights in another.
TEST_F(LibraryTowersTest, EveryTowerFightsBattlesToTheirEnd) {
  for (const BattleType type : {BattleType::PVP, BattleType::COOP}) {
    for (int first = 0; first < library->towers.count(); first += 2 * kDeckSize) {
      SCOPED_TRACE(testing::Message()
                   << EnumName(type) << " battle, decks from " << library->towers[first]->name);
      PlayToTheEnd(type, first);
    }
  }
  for (const Ref<LibTower>& tower : library->towers) {
    // One that never fires deals no damage of its own.
    if (tower->targetType != TowerTargetType::NONE) {
      EXPECT_GT(damages[tower->id], 0) << tower->name;
    }
  }
}

}  // namespace
}  // namespace qx
