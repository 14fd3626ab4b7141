// The snapshot of a running battle, which the server sends to a client that has rejoined its room.
#pragma once

#include "data/restore/monster_restore_data.h"
#include "data/restore/object_restore_data.h"
#include "data/restore/statistic_data.h"
#include "data/restore/tower_restore_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/room_control.h"
#include "engine/serial/record.h"

namespace qx {

// The in-battle grade of one tower kind of the deck.
struct DecTowerRestoreData {
  std::int32_t id = 0;
  std::uint16_t grade = 0;
};
QX_MSGPACK(DecTowerRestoreData, id, grade);

struct DecRestoreData {
  List<Ref<DecTowerRestoreData>> towers;
};
QX_MSGPACK(DecRestoreData, towers);

// One side.
struct FieldRestoreData {
  Ref<DecRestoreData> dec;
  List<Ref<TowerRestoreData>> towers;
  List<Ref<MonsterRestoreData>> monsters;
  List<Ref<BulletRestoreData>> bullets;
  std::int32_t health = 0;
  std::int32_t vitalPower = 0;
  std::int32_t buildCost = 0;
  List<Ref<PathObjectRestoreData>> pathObjects;
  Ref<PlayerInfoData> info;
  std::uint16_t maxTier = 0;  // the highest that the side has reached
  std::int32_t bossKill = 0;
  std::int32_t build = 0;  // left 0; see `statistic`
  std::int32_t merge = 0;  // left 0; see `statistic`
  Ref<StatisticData> statistic;
  List<Ref<SpecialCellRestoreData>> specialCells;  // may be null
};
QX_MSGPACK(FieldRestoreData, dec, towers, monsters, bullets, health, vitalPower, buildCost,
           pathObjects, _, info, maxTier, bossKill, build, merge, statistic, specialCells);

struct RandomTowerModeRestoreData {
  float timer = 0;  // seconds until the next change
};
QX_MSGPACK(RandomTowerModeRestoreData, timer);

// Kills already turned into tier-ups.
struct TierForKillModeRestoreData {
  std::int32_t killsSpentPlayer = 0;
  std::int32_t killsSpentEnemy = 0;
};
QX_MSGPACK(TierForKillModeRestoreData, killsSpentPlayer, killsSpentEnemy);

// Each is absent when the battle has no such mode.
struct BattleModesRestoreData {
  Ref<RandomTowerModeRestoreData> RandomTowerMode;
  Ref<TierForKillModeRestoreData> TierForKillMode;
};
QX_MSGPACK(BattleModesRestoreData, RandomTowerMode, TierForKillMode);

struct BattleRestoreData {
  static constexpr NCommand kCommand = NCommand::BATTLE_RESTORE;

  float battleTime = 0;
  Ref<FieldRestoreData> player;  // the side of the room's creator
  Ref<FieldRestoreData> enemy;   // absent in a siege
  bool waitMonsters = false;
  std::int32_t nextBoss = 0;  // -1 before one is announced
  Ref<BattleWaveData> waveData;
  Ref<BattleWaveMulData> waveMulData;
  Ref<BattleModesRestoreData> modesData;
  Ref<BattleSiegeData> siegeData;
};
QX_MSGPACK(BattleRestoreData, battleTime, player, enemy, waitMonsters, nextBoss, waveData,
           waveMulData, modesData, siegeData);

}  // namespace qx
