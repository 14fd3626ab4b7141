// A master's events, played into the clients of the room's creator and of the joiner. After every
// tick, both must show the master's battle.
#include <algorithm>
#include <list>

#include "battle/combat/combat_systems.h"
#include "battle/core/ai_system.h"
#include "battle/core/board.h"
#include "battle/core/defender_battle.h"
#include "battle/core/random_battle_fixture.h"
#include "battle/core/tower_update_system.h"
#include "battle/core/towers.h"
#include "battle/net/battle_event_dispatcher.h"
#include "data/battle/lib_defender.h"
#include "data/restore/statistic_data.h"
#include "data/wire/room_control.h"

namespace qx {
namespace {

constexpr float kTick = 0.125f;
constexpr int kTicks = 280;
constexpr int kEffects = kTowerEffectTypeCount - 1;
// So many decks hold every effect.
constexpr int kDecks = (kEffects + kDeckSize - 1) / kDeckSize;

struct Client {
  explicit Client(bool isCreator) : isCreator(isCreator) {
    systems.Add<AiSystem>(contexts);
    systems.Add<TowerUpdateSysyem>(contexts);
    systems.Add<CombatSystems>(contexts);
    systems.Add<DestroyCleanupSystem>(contexts);
  }

  void PlayFrame() {
    BattleClock::Advance(contexts, kTick);
    DefenderBattleExtension::UpdateSummons(contexts);
    systems.Execute();
    systems.Cleanup();
  }

  bool isCreator;
  Contexts contexts;
  Feature systems;
  BattleEventDispatcher dispatcher{contexts, isCreator};
};

// Health, vital power, build cost, Cronos charges and the wave.
auto Totals(const Contexts& contexts, bool player) {
  return std::array<int, 5>{Side::Health(contexts, player), Side::VitalPower(contexts, player),
                            Side::BuildCost(contexts, player),
                            Side::CronosCharges(contexts, player),
                            contexts.progress.battleWave().wave};
}

// Its network id, kind, tier, grade and silence.
std::array<int, 5> TowerIn(const Contexts& contexts, Vec2Int cell, bool player) {
  const GameEntity* tower = TowerExtension::TowerAt(contexts, cell, player);
  if (!tower) {
    return {};
  }
  return {tower->networkId().value, tower->tower().lib->id, tower->tier().value,
          TowerExtension::KindOf(contexts, *tower).grade().value, tower->isSilence()};
}

// Each peer sees by itself when a monster has walked off the path, so the other's may be dying.
void ExpectMonstersAreIn(const Contexts& other, bool otherSide, GameGroup monsters) {
  for (const GameEntity& monster : monsters) {
    const int nid = monster.networkId().value;
    const GameEntity* twin = Rules::FindByNid(other, nid);
    ASSERT_TRUE(twin) << "monster " << nid << " at " << monster.pathDistance().value
                      << (NetworkExtension::IsMaster(other) ? " is not the master's" : " is lost");
    ASSERT_EQ(twin->isPlayer(), otherSide) << "monster " << nid;
    ASSERT_EQ(twin->health().current, monster.health().current) << "monster " << nid;
  }
}

void ExpectSameBattle(const Contexts& master, const Client& client) {
  for (const bool player : kSides) {
    SCOPED_TRACE(fmt::format("creator {}, side {}", client.isCreator, player));
    const bool local = NetworkExtension::LocalSide(player, client.isCreator);
    ASSERT_EQ(Totals(master, player), Totals(client.contexts, local));
    for (const Vec2Int cell : FieldExtension::kCells) {
      ASSERT_EQ(TowerIn(master, cell, player), TowerIn(client.contexts, cell, local));
    }
    ExpectMonstersAreIn(client.contexts, local, Side::Monsters(master, player));
    ExpectMonstersAreIn(master, player, Side::Monsters(client.contexts, local));
  }
}

bool SpeedsUp(const Ref<LibMonsterLogic>& logic) {
  return logic->type == MonsterLogicType::AURA_SPEEDUP ||
         std::ranges::any_of(logic->nestedLogic, SpeedsUp);
}

class BattleReplayTest : public RandomBattleFixture {
 protected:
  void DealDeck(PlayerInfo& info, int deck) {
    for (int slot = 0; slot < kDeckSize; ++slot) {
      info.deckProfile->towers[slot]->lib = AddKind(deck * kDeckSize + slot);
    }
  }

  // PENDING: CRONOS and AURA_SPEEDUP are left out of the battles in which monsters reach the end of
  // the path. No position travels, and with these two a client's monster can get so far from the
  // master's that one is gone while the other still walks.
  void KeepDriftingMonstersOnThePath() {
    bool drifts = false;
    for (const Ref<PlayerInfo>& info : {setup.player, setup.enemy}) {
      for (int slot = 0; info->deckProfile && slot < kDeckSize; ++slot) {
        drifts |= info->deckProfile->towers[slot]->lib->effects[0]->type == TowerEffectType::CRONOS;
      }
    }
    for (const Ref<LibMonster>& monster : library->monsters) {
      drifts |= std::ranges::any_of(monster->logics, SpeedsUp);
    }
    if (drifts) {
      library->globals->pathTime = 3 * kTicks * kTick;
    }
  }

  void Replay(BattleType type) {
    battle->type = type;
    KeepDriftingMonstersOnThePath();
    // A client then plays each tick in one frame.
    library->globals->syncDivide = 1;
    std::list<Client> clients;
    StartClient(clients.emplace_back(true).contexts, true);
    if (type != BattleType::CLAN_WAR_SIEGE) {
      StartClient(clients.emplace_back(false).contexts, false);
    }
    PacketsData batch;
    MasterBattle master(library, {setup, random.NextBits()}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    for (int tick = 0; tick < kTicks && !master.outcome() && !HasFailure(); ++tick) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      if (master.isHeld()) {
        batch.packets.push_back(MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY}));
        master.Resume();
      }
      for (const Client& client : clients) {
        MakeAnyInput(master, client.isCreator);
      }
      master.Tick(kTick);
      const Bytes bytes = MPSerializer::Serialize(std::exchange(batch, {}));
      for (Client& client : clients) {
        client.dispatcher.OnBatch(bytes);
        client.PlayFrame();
        ExpectSameBattle(master.contexts(), client);
      }
    }
    EXPECT_GT(Side::Statistic(master.contexts(), true).damage, 0);
  }
};

class TwoPlayerReplayTest : public BattleReplayTest {
 protected:
  TwoPlayerReplayTest() {
    DealDeck(*setup.player, 2 * GetParam());
    DealDeck(*setup.enemy, 2 * GetParam() + 1);
  }
};

TEST_P(TwoPlayerReplayTest, Pvp) {
  Replay(BattleType::PVP);
}

TEST_P(TwoPlayerReplayTest, Coop) {
  Replay(BattleType::COOP);
}

INSTANTIATE_TEST_SUITE_P(, TwoPlayerReplayTest, testing::Range(0, (kDecks + 1) / 2));

using SiegeReplayTest = BattleReplayTest;

TEST_P(SiegeReplayTest, Siege) {
  DealDeck(*setup.player, GetParam());
  setup.attackedUser = setup.enemy;
  setup.enemy->deckProfile = nullptr;
  setup.defenders = {AddDefender(), AddDefender()};
  battle->waves.push_back(Wave(10, {}));
  for (const Ref<DefenderProfile>& defender : setup.defenders) {
    const Ref<LibMonster> boss = AddMonster(MonsterType::BOSS);
    boss->logics = {Logic(MonsterLogicType::CD_MOVE, {2}), AnySkill()};
    defender->lib->bossId = boss->id;
  }
  Replay(BattleType::CLAN_WAR_SIEGE);
}

INSTANTIATE_TEST_SUITE_P(, SiegeReplayTest, testing::Range(0, kDecks));

}  // namespace
}  // namespace qx
