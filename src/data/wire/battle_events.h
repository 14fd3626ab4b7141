// What the battle server tells about the waves, the special cells and each side's health and vital
// power. `player` is true for the side of the room's creator.
#pragma once

#include "data/wire/commands.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

struct PlayerHealthData {
  static constexpr NCommand kCommand = NCommand::PLAYER_HEALTH;

  std::uint16_t health = 0;  // after the change
  bool player = false;
};
QX_MSGPACK(PlayerHealthData, health, player);

struct ChangeVpData {
  static constexpr NCommand kCommand = NCommand::CHANGE_VP;

  std::int32_t vp = 0;  // after the change
  bool player = false;
};
QX_MSGPACK(ChangeVpData, vp, player);

struct EmojiData {
  static constexpr NCommand kCommand = NCommand::EMOJI;

  std::uint16_t eid = 0;  // library id
  bool player = false;
};
QX_MSGPACK(EmojiData, eid, player);

struct NextBossData {
  static constexpr NCommand kCommand = NCommand::NEXT_BOSS;

  std::uint16_t bid = 0;   // library id; in a siege the index of the next defender
  bool animation = false;  // play the boss choice
};
QX_MSGPACK(NextBossData, bid, animation);

// The state of the wave schedule.
struct BattleWaveData {
  static constexpr NCommand kCommand = NCommand::BATTLE_WAVE;

  float totalTime = 0;
  std::uint16_t waveIndex = 0;   // into the library battle's waves
  std::uint16_t spawnIndex = 0;  // of the wave's next spawn
  float waveTime = 0;
  std::uint16_t wave = 0;  // the number that the player sees
  std::int32_t vp = 0;     // for a kill in co-op and sieges
  float incHpStep = 0;
  float startHp = 0;
  std::uint16_t bossIndex = 0;  // 65535 before the first boss in list order
  bool boss = false;            // the schedule waits for a boss wave to end
};
QX_MSGPACK(BattleWaveData, _, totalTime, waveIndex, spawnIndex, waveTime, _, _, wave, vp, incHpStep,
           startHp, bossIndex, boss);

// The bosses' health multipliers in co-op and sieges.
struct BattleWaveMulData {
  static constexpr NCommand kCommand = NCommand::BATTLE_WAVE_MUL;

  float bossMul = 0;
  float miniBossMul = 0;
};
QX_MSGPACK(BattleWaveMulData, _, bossMul, miniBossMul);

struct BattleWaitMonstersData {
  static constexpr NCommand kCommand = NCommand::BATTLE_WAIT_MONSTERS;

  bool waitMonsters = false;  // the next wave waits for both paths to be empty
};
QX_MSGPACK(BattleWaitMonstersData, _, waitMonsters);

// Ends that wait.
struct NextWaveData {
  static constexpr NCommand kCommand = NCommand::NEXT_WAVE;
};
QX_MSGPACK(NextWaveData);

struct SpecialCellCreateData {
  static constexpr NCommand kCommand = NCommand::SPEC_CELL_CREATE;

  std::int32_t nid = 0;
  std::uint16_t libId = 0;
  Vec2Int fieldPos;
  bool player = false;
  float creationDelay = 0;     // seconds until it is active
  std::int32_t parentNid = 0;  // the cell that it replaces, or -1
};
QX_MSGPACK(SpecialCellCreateData, nid, libId, fieldPos, player, creationDelay, parentNid);

struct SpecialCellDestroyData {
  static constexpr NCommand kCommand = NCommand::SPEC_CELL_DESTROY;

  std::int32_t nid = 0;
};
QX_MSGPACK(SpecialCellDestroyData, nid);

// A tower or a special cell moves.
struct ChangeFieldPositionData {
  static constexpr NCommand kCommand = NCommand::CHANGE_FIELD_POSITION;

  std::int32_t nid = 0;
  Vec2Int toFPos;
  bool player = false;  // its side after the move
  Vec2Int FromFPos;
};
QX_MSGPACK(ChangeFieldPositionData, nid, toFPos, player, FromFPos);

}  // namespace qx
