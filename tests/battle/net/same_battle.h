// What a test needs to follow a master's battle in clients, and to see that they show the same: a
// client that plays the events it is given, the comparison, and random decks that together hold
// every tower effect.
#pragma once

#include "battle/combat/combat_systems.h"
#include "battle/core/ai_system.h"
#include "battle/core/board.h"
#include "battle/core/defender_battle.h"
#include "battle/core/random_battle_fixture.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/core/towers.h"
#include "battle/net/battle_event_dispatcher.h"
#include "data/battle/lib_defender.h"
#include "data/restore/statistic_data.h"
#include "data/wire/room_control.h"

namespace qx {

constexpr int kEffects = kTowerEffectTypeCount - 1;
// So many decks hold every effect.
constexpr int kDecks = (kEffects + kDeckSize - 1) / kDeckSize;
// Two of them in each.
constexpr int kTwoPlayerBattles = (kDecks + 1) / 2;

// A client's battle without its views. Each frame plays all of the server's time that it has been
// told of, as with a sync divisor of 1.
struct FollowingClient {
  explicit FollowingClient(bool isCreator) : isCreator(isCreator) {
    systems.Add<AiSystem>(contexts);
    systems.Add<TowerUpdateSysyem>(contexts);
    systems.Add<CombatSystems>(contexts);
    systems.Add<DestroyCleanupSystem>(contexts);
  }

  void PlayFrame(float delta) {
    BattleClock::Advance(contexts, delta);
    DefenderBattleExtension::UpdateSummons(contexts);
    systems.Execute();
    systems.Cleanup();
  }

  bool isCreator;
  Contexts contexts;
  Feature systems;
  BattleEventDispatcher dispatcher{contexts, isCreator};
};

namespace same_battle {

// Health, vital power, build cost, Cronos charges and the wave.
constexpr int kCharges = 3;
inline auto Totals(const Contexts& contexts, bool player) {
  return std::array<int, 5>{Side::Health(contexts, player), Side::VitalPower(contexts, player),
                            Side::BuildCost(contexts, player),
                            Side::CronosCharges(contexts, player),
                            contexts.progress.battleWave().wave};
}

// Its network id, kind, tier, grade and silence.
inline std::array<int, 5> TowerIn(const Contexts& contexts, Vec2Int cell, bool player) {
  const GameEntity* tower = TowerExtension::TowerAt(contexts, cell, player);
  if (!tower) {
    return {};
  }
  return {tower->networkId().value, tower->tower().lib->id, tower->tier().value,
          TowerExtension::KindOf(contexts, *tower).grade().value, tower->isSilence()};
}

// The kills and the counts of builds and merges. A client counts no damage.
inline auto Counts(const Contexts& contexts, bool player) {
  const StatisticData& statistic = Side::Statistic(contexts, player);
  return std::array<int, 7>{statistic.build,
                            statistic.merge,
                            statistic.normalKill,
                            statistic.specialKill,
                            statistic.miniBossKill,
                            statistic.bossKill,
                            Side::BossKill(contexts, player)};
}

// Where it is along its path, whether it is dying, its effects and which of its states runs. Its
// drawn position carries each peer's own offset.
inline auto WalkOf(const GameEntity& monster) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  return std::tuple{monster.pathDistance().value, monster.hasDeath(),
                    static_cast<int>(monster.monsterEffectState().value), logic.logicIndex,
                    logic.logicCycle};
}

// Each peer sees by itself when a monster has walked off the path, so the other's may be dying.
inline void ExpectMonstersAreIn(const Contexts& other, bool otherSide, GameGroup monsters) {
  for (const GameEntity& monster : monsters) {
    const int nid = monster.networkId().value;
    const GameEntity* twin = Rules::FindByNid(other, nid);
    ASSERT_TRUE(twin) << "monster " << nid << " at " << monster.pathDistance().value
                      << (NetworkExtension::IsMaster(other) ? " is not the master's" : " is lost");
    ASSERT_EQ(twin->isPlayer(), otherSide) << "monster " << nid;
    ASSERT_EQ(twin->health().current, monster.health().current) << "monster " << nid;
    ASSERT_EQ(WalkOf(*twin), WalkOf(monster))
        << "monster " << nid << " of kind " << monster.monster().lib->id;
  }
}

}  // namespace same_battle

// What a comparison may leave out: the Cronos charges, which follow a snapshot.
struct Compared {
  bool charges = true;
};

inline void ExpectSameBattle(const Contexts& master, const FollowingClient& client,
                             Compared compared = {}) {
  using namespace same_battle;
  for (const bool player : kSides) {
    SCOPED_TRACE(fmt::format("creator {}, side {}", client.isCreator, player));
    const bool local = NetworkExtension::LocalSide(player, client.isCreator);
    auto totals = Totals(master, player);
    auto clientTotals = Totals(client.contexts, local);
    if (!compared.charges) {
      totals[kCharges] = clientTotals[kCharges] = 0;
    }
    ASSERT_EQ(totals, clientTotals);
    ASSERT_EQ(Counts(master, player), Counts(client.contexts, local));
    for (const Vec2Int cell : FieldExtension::kCells) {
      ASSERT_EQ(TowerIn(master, cell, player), TowerIn(client.contexts, cell, local));
    }
    ExpectMonstersAreIn(client.contexts, local, Side::Monsters(master, player));
    ExpectMonstersAreIn(master, player, Side::Monsters(client.contexts, local));
  }
}

class SameBattleFixture : public RandomBattleFixture {
 protected:
  // The deck of that number: five kinds with the next five effects.
  void DealDeck(PlayerInfo& info, int deck) {
    for (int slot = 0; slot < kDeckSize; ++slot) {
      info.deckProfile->towers[slot]->lib = AddKind(deck * kDeckSize + slot);
    }
  }

  // The decks of a battle between two players, for a parameter below `kTwoPlayerBattles`.
  void DealTwoPlayerDecks() {
    DealDeck(*setup.player, 2 * GetParam());
    DealDeck(*setup.enemy, 2 * GetParam() + 1);
  }
};

}  // namespace qx
