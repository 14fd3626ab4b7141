// Every tower of the game's own library, played by the bot in a deck of the starting towers.
#include <gtest/gtest.h>

#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/deck_profile.h"
#include "data/player/player_info.h"
#include "data/restore/statistic_data.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/tower_events.h"
#include "support/packed_content.h"

namespace qx {
namespace {

constexpr float kTick = 0.05f;
constexpr int kMaxTicks = 30 * 60 / kTick;
constexpr int kBattlesPerTower = 3;

class PackedTowersTest : public testing::TestWithParam<BattleType> {
 protected:
  // The tower and the first starting towers that differ from it.
  Ref<PlayerInfo> DeckWith(const Ref<LibTower>& tower) const {
    auto info = StarterPlayer(*library);
    info->deckProfile->towers.clear();
    info->deckProfile->towers.push_back(MakeRef<TowerProfile>(tower));
    for (const int id : library->globals->defaultDeck) {
      if (id != tower->id && info->deckProfile->towers.count() < kDeckSize) {
        info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library->GetTower(id)));
      }
    }
    return info;
  }

  // How many times the player's side built the tower, in a battle played to its end.
  int PlayToTheEnd(const Ref<LibTower>& tower, std::uint64_t seed) {
    MasterBattleSetup setup{.seed = seed, .playerIsBot = true, .enemyIsBot = true};
    setup.battle = {library->battles.Find([](auto& battle) { return battle->type == GetParam(); }),
                    DeckWith(tower), DeckWith(tower)};
    setup.battle.meta.num = 100;
    int builds = 0;
    MasterBattle master(library, setup, [&](std::uint8_t command, Bytes record) {
      if (command == static_cast<std::uint8_t>(TowerBuildData::kCommand)) {
        const auto build = MPSerializer::Deserialize<TowerBuildData>(record);
        builds += build && build->player && build->towerLibId == tower->id;
      }
    });
    for (int tick = 0; tick < kMaxTicks && !master.outcome(); ++tick) {
      master.Resume();
      master.Tick(kTick);
    }
    const Contexts& contexts = master.contexts();
    EXPECT_TRUE(master.outcome()) << tower->name;
    EXPECT_EQ(std::min(Side::Health(contexts, true), Side::Health(contexts, false)), 0)
        << tower->name;
    EXPECT_GT(Side::Statistic(contexts, true).normalKill, 5) << tower->name;
    return builds;
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_P(PackedTowersTest, EveryTowerPlaysABattleToItsEnd) {
  ASSERT_FALSE(library->towers.empty());
  for (const Ref<LibTower>& tower : library->towers) {
    // Once the field is full a build mostly pairs a kind already on it, so a kind missed by the
    // first builds may stay out of one battle: a few battles give each its turn.
    int builds = 0;
    for (int battle = 0; battle < kBattlesPerTower && builds == 0; ++battle) {
      builds = PlayToTheEnd(tower, static_cast<std::uint64_t>(tower->id + 1000 * battle));
    }
    EXPECT_GT(builds, 0) << tower->name << " was never built";
  }
}

INSTANTIATE_TEST_SUITE_P(, PackedTowersTest, testing::Values(BattleType::PVP, BattleType::COOP),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace qx
