// The game's monsters of the wilds, each in a copy of a real battle whose waves bring it, played by
// bots on both sides to the end. Every logic of the monster must have done its work at least once.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "ecs/game/monster_logic_state.h"
#include "support/packed_content.h"

namespace qx {
namespace {

using enum MonsterLogicType;

constexpr float kTick = 0.05f;
constexpr int kMaxTicks = 30 * 60 / kTick;
// A random branch is drawn once for each spawn, so some take more battles to show every branch.
constexpr int kMaxSeeds = 6;

// The elapsed time of a state after which it has acted: its last moment, or any time at all.
float ActedAfter(const LibMonsterLogic& logic) {
  const auto at = [&](int index) { return logic.parameter(index); };
  switch (logic.type) {
    case SILENCE:
      return std::max(at(1), at(4));
    case TOWER_RANDOMIZE:
      return std::max(at(1), at(3));
    case HEAL:
    case HEAL_SKILL:
    case CLEAR:
      return std::max(at(1), at(2));
    case MONSTER_SPAWN:
      return at(2);
    case TOWER_DESTROY:
    case TOWER_TIER_DOWN:
    case VP_ABSORB:
    case SHAKE_VERTICAL:
    case SHAKE_HORIZONTAL:
    case SHAKE_DEPEND_POS:
      return at(1);
    case AURA_SPEEDUP:
      return at(3);
    default:
      return 0;
  }
}

void Expect(const List<Ref<LibMonsterLogic>>& logics, std::set<MonsterLogicType>& types) {
  for (const Ref<LibMonsterLogic>& logic : logics) {
    types.insert(logic->type);
    Expect(logic->nestedLogic, types);
  }
}

void Record(const List<Ref<MonsterLogicState>>& states, std::set<MonsterLogicType>& acted) {
  for (const Ref<MonsterLogicState>& state : states) {
    if (state->value1 > ActedAfter(*state->lib)) {
      acted.insert(state->lib->type);
    }
    Record(state->nestedStates, acted);
  }
}

std::string Names(const std::set<MonsterLogicType>& types) {
  std::string names;
  for (const MonsterLogicType type : types) {
    names += std::string(EnumName(type)) + " ";
  }
  return names;
}

struct Case {
  int monsterId;
  // Of a defender, whose siege brings its boss; otherwise 0.
  int defenderId = 0;
};

class PackedMonsterTest : public testing::TestWithParam<Case> {
 protected:
  Ref<PlayerInfo> Starter() { return StarterPlayer(*library); }

  // A copy of the PvP battle in which every wave brings the monster, or the siege of the defender.
  BattleSetup BattleOf(const LibMonster& monster) {
    const int defenderId = GetParam().defenderId;
    const BattleType type = defenderId ? BattleType::CLAN_WAR_SIEGE : BattleType::PVP;
    Ref<LibBattle> battle =
        library->battles.Find([&](auto& entry) { return entry->type == type; })->Clone();
    if (monster.type == MonsterType::BOSS && !defenderId) {
      battle->bosses = {static_cast<std::uint16_t>(monster.id)};
    } else if (!defenderId) {
      for (const Ref<LibBattleWave>& wave : battle->waves) {
        for (const Ref<LibBattleSpawn>& spawn : wave->spawns) {
          spawn->monsterId = monster.id;
        }
      }
    }
    BattleSetup setup{battle, Starter(), Starter()};
    setup.meta.num = 100;
    if (defenderId) {
      setup.enemy = setup.attackedUser = MakeRef<PlayerInfo>();
      // At its top level, the strongest and longest lived.
      auto defender = MakeRef<DefenderProfile>(
          library->defenders.Find([&](auto& entry) { return entry->id == defenderId; }));
      defender->level = defender->lib->maxLevel;
      setup.defenders = {defender};
    }
    return setup;
  }

  // Adds the logics that the monster's copies carried out.
  void PlayToTheEnd(std::uint64_t seed, std::set<MonsterLogicType>& acted) {
    const Ref<LibMonster> monster = library->GetMonster(GetParam().monsterId);
    MasterBattleSetup setup{.seed = seed, .playerIsBot = true, .enemyIsBot = true};
    setup.battle = BattleOf(*monster);
    const bool siege = GetParam().defenderId != 0;
    MasterBattle master(library, setup, [](std::uint8_t, Bytes) {});
    const auto monsters = master.contexts().game.GetGroup(
        GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::MonsterLogicState));
    int ticks = 0;
    for (; ticks < kMaxTicks && !master.outcome(); ++ticks) {
      master.Resume();
      if (siege) {
        master.Build(true);
      }
      master.Tick(kTick);
      for (const GameEntity& entity : monsters) {
        if (entity.monster().lib == monster) {
          Record(entity.monsterLogicState().states, acted);
        }
      }
    }
    EXPECT_TRUE(master.outcome()) << "seed " << seed << " after " << ticks * kTick << " s";
    const Contexts& contexts = master.contexts();
    EXPECT_EQ(std::min(Side::Health(contexts, true), Side::Health(contexts, false)), 0);
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_P(PackedMonsterTest, EndsItsBattleAndCarriesOutEveryLogic) {
  const Ref<LibMonster> monster = library->GetMonster(GetParam().monsterId);
  ASSERT_TRUE(monster);
  std::set<MonsterLogicType> expected;
  Expect(monster->logics, expected);
  if (monster->type == MonsterType::BOSS) {
    EXPECT_TRUE(expected.contains(MOVE) || expected.contains(CD_MOVE) || expected.contains(DASH) ||
                expected.contains(DASH_SKILL))
        << "a boss that never walks holds its wave for ever";
  }
  std::set<MonsterLogicType> acted;
  for (int seed = 1; seed <= kMaxSeeds && acted != expected; ++seed) {
    PlayToTheEnd(seed, acted);
  }
  EXPECT_EQ(Names(acted), Names(expected));
}

INSTANTIATE_TEST_SUITE_P(, PackedMonsterTest,
                         testing::Values(Case{4}, Case{5}, Case{6}, Case{7}, Case{8}, Case{9},
                                         Case{13}, Case{14}, Case{15}, Case{16}, Case{17}, Case{18},
                                         Case{19}, Case{106, 3}, Case{108, 4}),
                         [](const auto& info) { return std::to_string(info.param.monsterId); });

}  // namespace
}  // namespace qx
