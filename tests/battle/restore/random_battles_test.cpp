// Battles with random decks and inputs over every tower effect, monster logic, mode and special
// cell. Beside any logged error, they fail on a grid that disagrees with its towers and on a
// snapshot that a client cannot take over.
#include "battle/core/board.h"
#include "battle/core/random_battle_fixture.h"
#include "battle/core/tower_operations.h"
#include "battle/restore/battle_restore.h"
#include "data/restore/battle_restore_data.h"

namespace qx {
namespace {

class RandomBattleTest : public RandomBattleFixture {
 protected:
  static constexpr float kTick = 0.1f;
  static constexpr int kTicks = 600;
  static constexpr int kTicksBetweenSnapshots = 50;

  static void ExpectGridsMatchTowers(const Contexts& running) {
    for (const bool player : kSides) {
      FieldGrid expected;
      for (const GameEntity& tower :
           running.game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower, Side::Flag(player)))) {
        int& cell = expected[tower.fieldPosition().value];
        ASSERT_EQ(cell, FieldGrid::kEmpty) << "two towers share a cell";
        cell = tower.id().value;
      }
      for (const Vec2Int cell : FieldExtension::kCells) {
        ASSERT_EQ(Side::Field(running, player)[cell], expected[cell]);
      }
    }
  }

  // Without what a client works out anew, or drops because its owner is gone.
  static Bytes Essentials(FieldRestoreData field) {
    field.bullets = nullptr;
    for (const auto& object : field.pathObjects) {
      object->position = {};
    }

    return MPSerializer::Serialize(field);
  }

  void ExpectSnapshotCarriesOver(Contexts& running, bool isCreator) {
    // Loading refreshes, and so counts a hyper brain's pending tier before the master has to.
    for (const bool player : kSides) {
      ProgressExtension::RefreshTowerEffects(running, player);
    }
    const Ref<BattleRestoreData> snapshot = BattleExtension::BattleRestoreSave(running);
    Contexts client;
    StartClient(client, isCreator);
    BattleExtension::BattleRestoreLoad(
        client, MPSerializer::Deserialize<BattleRestoreData>(MPSerializer::Serialize(snapshot)),
        isCreator);
    ExpectGridsMatchTowers(client);
    const Ref<BattleRestoreData> again = BattleExtension::BattleRestoreSave(client);
    EXPECT_EQ(Essentials(*snapshot->player),
              Essentials(isCreator ? *again->player : *again->enemy));
    EXPECT_EQ(Essentials(*snapshot->enemy), Essentials(isCreator ? *again->enemy : *again->player));
  }
};

TEST_P(RandomBattleTest, StaysSoundAndCanBeRejoined) {
  MasterBattle master(library, {setup, random.NextBits()}, [](std::uint8_t, Bytes) {});
  for (int tick = 1; tick <= kTicks && !HasFailure(); ++tick) {
    master.Resume();
    for (const bool player : kSides) {
      MakeAnyInput(master, player);
    }
    master.Tick(kTick);
    ExpectGridsMatchTowers(master.contexts());
    if (tick % kTicksBetweenSnapshots == 0) {
      ExpectSnapshotCarriesOver(master.contexts(), random.Range(0, 2) == 0);
    }
  }
  EXPECT_GT(Side::Statistic(master.contexts(), true).merge, 0);
}

INSTANTIATE_TEST_SUITE_P(, RandomBattleTest, testing::Range(0, 32));

}  // namespace
}  // namespace qx
