// A battle on a small library made in code, with round numbers. A test changes `library`, `battle`
// and `setup` as it needs, then calls `Start`.
#pragma once

#include <gtest/gtest.h>

#include "battle/core/battle_flow.h"
#include "battle/core/defender_battle.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"

namespace qx {

// The board: cells of 1 x 1, the anchors at (0, -3) and (0, 3), and straight paths of length 10,
// the player's from (-5, -1) to (5, -1), which a monster of speed 1 walks in 10 s.
// Each side: 3 health, 100 vital power, build cost 10, crit damage 2, grade costs 100, 200, 400 and
// 700, 7 tiers, and the deck of the towers 1 to 5 at level 1.
// Towers 1 to 5: attack 10 a tier, one shot a second at the front monster, no crits, no effects.
class BattleFixture : public testing::Test {
 protected:
  static constexpr int kBullet = 1;   // MOVABLE, speed 10
  static constexpr int kMonster = 1;  // speed 1, attack 1, every coefficient 1, one MOVE logic
  static constexpr int kBoss = 2;     // the same with attack 2

  BattleFixture();

  // A stat with this value at every level, grade and tier.
  static Ref<LibStat> Stat(float value);
  static Ref<LibTowerEffect> Effect(TowerEffectType type, std::initializer_list<float> stats = {});
  static Ref<LibMonsterLogic> Logic(MonsterLogicType type, List<float> parameters = {});
  static Ref<LibBattleWave> Wave(float duration, std::initializer_list<float> spawnTimes);

  // Each puts one more record like the first into the library, with the next id.
  Ref<LibTower> AddTower(List<Ref<LibTowerEffect>> effects = {});
  Ref<LibMonster> AddMonster(MonsterType type = MonsterType::NORMAL);
  Ref<LibBullet> AddBullet(BulletType type = BulletType::MOVABLE);
  Ref<LibPathObject> AddPathObject(PathObjectLogicType type, float radius);
  // Level 1, with two ordinary waves, a boss wave, and a suite of three.
  Ref<DefenderProfile> AddDefender();

  // Gives one of the library's towers, which both decks hold, an effect. Before `Start`.
  void GiveEffect(int towerId, TowerEffectType type, std::initializer_list<float> stats = {});

  // Sets the battle up as master and puts it into the state BATTLE.
  void Start();
  // The same as a client, which decides nothing. `sent` then holds its commands.
  void StartAsClient();
  // The same battle in other contexts, as the creator's client or as the joiner's.
  void StartClient(Contexts& client, bool isCreator = true);

  // One frame of `delta` seconds: the system's two steps, then the end of destroyed entities.
  void Run(System& system, float delta);
  void SetDelta(float delta);
  void EndFrame();

  // The records of one kind that were sent so far.
  template <class Record>
  std::vector<Record> Sent() const {
    std::vector<Record> records;
    for (const PacketData& packet : sent) {
      if (packet.cmd == Record::kCommand) {
        records.push_back(*MPSerializer::Deserialize<Record>(packet.data.items()));
      }
    }
    return records;
  }
  std::vector<NCommand> SentCommands() const;

  Ref<LibraryData> library = MakeRef<LibraryData>();
  // PvP: start health 100; two waves of 10 s with spawns at 0 and 5 s, the second with the boss.
  Ref<LibBattle> battle;
  // Its `meta` puts the battle past a player's eased first ones.
  BattleSetup setup;
  Contexts contexts;
  GameContext& game = contexts.game;
  ProgressContext& progress = contexts.progress;
  std::vector<PacketData> sent;

 private:
  void StartIn(Contexts& target, const BattleSetup& targetSetup);
};

// The siege defender as a client shows it: its place in the line-up and the monsters of its
// figures that stand, the defender's own first. To hold beside what the master names. Empty
// outside a siege.
DefenderBattleExtension::StandingDefender ShownDefender(const Contexts& contexts);

namespace DefenderBattleExtension {
void PrintTo(const StandingDefender& standing, std::ostream* out);
}  // namespace DefenderBattleExtension

}  // namespace qx
