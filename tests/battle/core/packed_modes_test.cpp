// The game's own duels that change a rule of the battle, each played by bots beside a copy of
// itself without that rule. What the rule changes must show in the one and not in the other.
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "battle/core/master_battle.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_clan_war.h"
#include "data/player/player_info.h"
#include "data/wire/battle_events.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/tower_events.h"
#include "engine/math/scalar.h"
#include "support/packed_content.h"

namespace qx {
namespace {

constexpr float kTick = 0.05f;

// What the master sent in the first seconds of a battle.
struct Played {
  struct Event {
    float time = 0;  // of the battle, when it was sent
    std::uint8_t command = 0;
    Bytes record;
  };
  std::vector<Event> events;
  int startVitalPower = 0;

  template <class Record>
  std::vector<Record> All(float until = 1e9f) const {
    std::vector<Record> records;
    for (const Event& event : events) {
      if (event.time <= until && event.command == static_cast<std::uint8_t>(Record::kCommand)) {
        records.push_back(*MPSerializer::Deserialize<Record>(event.record));
      }
    }
    return records;
  }

  // The most vital power that one change gave the player's side up to `until`: before the first
  // mini-boss of a packed battle, that of one ordinary kill.
  int LargestGain(float until) const {
    int largest = 0;
    int last = startVitalPower;
    for (const ChangeVpData& change : All<ChangeVpData>(until)) {
      if (change.player) {
        largest = std::max(largest, change.vp - last);
        last = change.vp;
      }
    }
    return largest;
  }
};

struct Case {
  const char* name;
  int battleId;
  float seconds;
  std::function<int(const Played&)> measure;
  // What `measure` gives with the rule and without it; a negative one asks for at least as much.
  int withRule;
  int without;
  // Of the modifier that scales what the battle without the rule gives, in place of `withRule`.
  int factorAt = -1;
};

void PrintTo(const Case& test, std::ostream* out) {
  *out << test.name;
}

int Crits(const Played& played) {
  int crits = 0;
  for (const TowerAttackData& attack : played.All<TowerAttackData>()) {
    crits += attack.crit;
  }
  return crits;
}

int Coals(const Played& played) {
  int acts = static_cast<int>(played.All<TowerDelayDestroyData>().size());
  for (const SpecialCellCreateData& cell : played.All<SpecialCellCreateData>()) {
    acts += cell.parentNid != kNoId;
  }
  return acts;
}

const Case kCases[] = {
    {"Windfall", 8, 1, [](const Played& played) { return played.startVitalPower; }, 300, 100},
    {"WindfallKill", 8, 30, [](const Played& played) { return played.LargestGain(30); }, 0, -1, 1},
    {"SwarmKill", 9, 30, [](const Played& played) { return played.LargestGain(30); }, 0, -1, 0},
    {"BluntEdges", 10, 60, Crits, 0, -1},
    {"Shapeshift", 11, 45,
     [](const Played& played) {
       return static_cast<int>(played.All<TowerDelayChangeTypeData>().size());
     },
     -4, 0},
    {"Bounty", 12, 90,
     [](const Played& played) {
       return static_cast<int>(played.All<TowerDelayChangeTierData>().size());
     },
     -1, 0},
    {"HotCoalsLie", 13, 1,
     [](const Played& played) {
       return static_cast<int>(played.All<SpecialCellCreateData>().size());
     },
     4, 0},
    {"HotCoalsBurn", 13, 90, Coals, -1, 0},
};

class PackedModeTest : public testing::TestWithParam<Case> {
 protected:
  Played Play(const Ref<LibBattle>& battle, float seconds) {
    MasterBattleSetup setup{.seed = 1, .playerIsBot = true, .enemyIsBot = true};
    setup.battle = {battle, StarterPlayer(*library), StarterPlayer(*library)};
    setup.battle.meta.num = 100;
    Played played;
    float time = 0;
    MasterBattle master(library, setup, [&](std::uint8_t command, Bytes record) {
      played.events.push_back({time, command, std::move(record)});
    });
    played.startVitalPower = Side::VitalPower(master.contexts(), true);
    for (; time < seconds && !master.outcome(); time += kTick) {
      master.Resume();
      master.Tick(kTick);
    }
    return played;
  }

  static void Expect(int measured, int expected, const char* what) {
    if (expected < 0) {
      EXPECT_GE(measured, -expected) << what;
    } else {
      EXPECT_EQ(measured, expected) << what;
    }
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_P(PackedModeTest, TheRuleActsInItsBattleAndNotWithoutIt) {
  const Case& test = GetParam();
  const Ref<LibBattle> battle = library->GetBattle(test.battleId);
  ASSERT_TRUE(battle);
  EXPECT_TRUE(library->clan->war->duelBattleIds.Contains(test.battleId)) << "no player meets it";
  Ref<LibBattle> plain = battle->Clone();
  plain->mode = BattleMode::NONE;
  plain->modifiers.clear();
  plain->specialCells.clear();
  const int with = test.measure(Play(battle, test.seconds));
  const int without = test.measure(Play(plain, test.seconds));
  Expect(without, test.without, "without it");
  Expect(with,
         test.factorAt < 0 ? test.withRule : RoundToInt(battle->modifier(test.factorAt) * without),
         "with the rule");
}

INSTANTIATE_TEST_SUITE_P(, PackedModeTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each battle mode with a rule has a battle that a player meets.
TEST(PackedModes, EveryModeWithARuleIsPlayedSomewhere) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  std::map<BattleMode, int> duels;
  for (const int id : library->clan->war->duelBattleIds) {
    ++duels[library->GetBattle(id)->mode];
  }
  for (const BattleMode mode :
       {BattleMode::START_TIER, BattleMode::VP_MOD, BattleMode::MONSTERS_AMOUNT,
        BattleMode::CRIT_BLOCKER, BattleMode::CHANGE_UNIT_TYPE, BattleMode::TIER_FOR_KILL}) {
    EXPECT_EQ(duels[mode], 1) << EnumName(mode);
  }
}

}  // namespace
}  // namespace qx
