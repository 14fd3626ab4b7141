// What the battle server tells about monsters and the objects lying on their paths. A `nid` is a
// network id, -1 for none; `player` is true for the side of the room's creator; times are seconds
// and distances run along the path.
#pragma once

#include "data/wire/commands.h"
#include "engine/base/flags.h"
#include "engine/serial/record.h"

namespace qx {

enum class MonsterDamageFlags : std::uint8_t {
  NONE = 0,       // a side hit: splash, chain, poison and the like
  MAIN = 1 << 0,  // a bullet's hit on the monster that it flew at
  CRIT = 1 << 1,
  INSTANT_KILL = 1 << 2,
  SPECIAL = 1 << 3,  // by the tower's special bullet
};
QX_FLAGS(MonsterDamageFlags);

enum class MonsterLogicModificationType : std::int32_t {
  NONE = 0,
  SPEED = 1,
  COOLDOWN = 2,
  SKILL = 3
};

struct MonsterSpawnData {
  static constexpr NCommand kCommand = NCommand::MONSTER_SPAWN;

  std::int32_t nid = 0;
  std::uint16_t monsterLibId = 0;
  bool player = false;
  bool respawn = false;         // once killed it comes back on the other path
  float health = 0;             // also its maximum
  std::int32_t vitalPower = 0;  // what killing it yields
  float baseHealth = 0;         // without what a PvP boss takes over
  bool showVpValue = false;
  float pathDistance = 0;
};
QX_MSGPACK(MonsterSpawnData, nid, monsterLibId, player, respawn, health, vitalPower, baseHealth,
           showVpValue, pathDistance);

struct MonsterDamageData {
  static constexpr NCommand kCommand = NCommand::MONSTER_DAMAGE;

  std::int32_t monsterNid = 0;
  float damage = 0;
  MonsterDamageFlags flags{};
  std::uint16_t ltid = 0;  // library id of the tower; 0 for none
  bool player = false;     // the side that dealt it
};
QX_MSGPACK(MonsterDamageData, _, monsterNid, damage, flags, ltid, player);

struct MonsterStunData {
  static constexpr NCommand kCommand = NCommand::MONSTER_STUN;

  std::int32_t monsterNid = 0;
  float duration = 0;
};
QX_MSGPACK(MonsterStunData, monsterNid, duration);

struct MonsterPoisonData {
  static constexpr NCommand kCommand = NCommand::MONSTER_POISON;

  std::int32_t monsterNid = 0;
  std::int32_t towerNid = 0;
};
QX_MSGPACK(MonsterPoisonData, monsterNid, towerNid);

struct MonsterFrostData {
  static constexpr NCommand kCommand = NCommand::MONSTER_FROST;

  std::int32_t monsterNid = 0;
  float maxEffectsCount = 0;
  List<float> effectValues;  // the whole list: shares of speed taken away
};
QX_MSGPACK(MonsterFrostData, monsterNid, maxEffectsCount, effectValues);

struct MonsterDefenseDownData {
  static constexpr NCommand kCommand = NCommand::MONSTER_DEFENSE_DOWN;

  std::int32_t monsterNid = 0;
  float percent = 0;  // 0.2 is 20 % more damage
};
QX_MSGPACK(MonsterDefenseDownData, monsterNid, percent);

struct MonsterInfectData {
  static constexpr NCommand kCommand = NCommand::MONSTER_INFECT;

  std::int32_t monsterNid = 0;
  std::int32_t towerNid = 0;
};
QX_MSGPACK(MonsterInfectData, monsterNid, towerNid);

struct MonsterBurningData {
  static constexpr NCommand kCommand = NCommand::MONSTER_BURNING;

  std::int32_t monsterNid = 0;
  float dpsValue = 0;
};
QX_MSGPACK(MonsterBurningData, monsterNid, dpsValue);

struct MonstersSleepData {
  static constexpr NCommand kCommand = NCommand::MONSTERS_SLEEP;

  List<std::int32_t> monsterNids;
  float duration = 0;
};
QX_MSGPACK(MonstersSleepData, monsterNids, duration);

// Back to the start of the path.
struct MonsterTeleportData {
  static constexpr NCommand kCommand = NCommand::MONSTER_TELEPORT;

  std::int32_t monsterNid = 0;
  float nextTpChanceValue = 0;  // that the next teleporting hit succeeds
  std::int32_t towerNid = 0;
};
QX_MSGPACK(MonsterTeleportData, monsterNid, nextTpChanceValue, towerNid);

struct MonsterHealData {
  static constexpr NCommand kCommand = NCommand::MONSTER_HEAL;

  std::int32_t monsterNid = 0;
  float heal = 0;
};
QX_MSGPACK(MonsterHealData, monsterNid, heal);

// A monster frees itself of its effects.
struct MonsterClearData {
  static constexpr NCommand kCommand = NCommand::MONSTER_CLEAR;

  std::int32_t monsterNid = 0;
};
QX_MSGPACK(MonsterClearData, monsterNid);

// A monster leaves without being killed. A kill has no event of its own.
struct MonsterDeathData {
  static constexpr NCommand kCommand = NCommand::MONSTER_DEATH;

  std::int32_t monsterNid = 0;
};
QX_MSGPACK(MonsterDeathData, monsterNid);

// A monster that emits a speed-up aura. A source outlasts the state that switched it on, which a
// snapshot's states no longer tell, so a rejoin sends it after the snapshot.
struct MonsterSpeedupSourceData {
  static constexpr NCommand kCommand = NCommand::MONSTER_SPEEDUP_SOURCE;

  std::int32_t monsterNid = 0;
  float radius = 0;
  float multiplier = 0;
};
QX_MSGPACK(MonsterSpeedupSourceData, monsterNid, radius, multiplier);

// A monster that a speed-up aura has marked. It walks with the mark until the next aura step, even
// where a shot has just taken it out of its source's reach, so a rejoin sends each mark after the
// sources.
struct MonsterSpeedupData {
  static constexpr NCommand kCommand = NCommand::MONSTER_SPEEDUP;

  std::int32_t monsterNid = 0;
  float multiplier = 0;
};
QX_MSGPACK(MonsterSpeedupData, monsterNid, multiplier);

struct MonsterVpAbsorbeData {
  static constexpr NCommand kCommand = NCommand::MONSTER_VP_ABSORBE;

  std::int32_t monsterNid = 0;
  bool absorbe = false;  // an absorbing tower claims the monster
};
QX_MSGPACK(MonsterVpAbsorbeData, monsterNid, absorbe);

struct MonsterLogicModificatorData {
  static constexpr NCommand kCommand = NCommand::MONSTER_LOGIC_MOD;

  std::int32_t monsterNid = 0;
  MonsterLogicModificationType type{};
  float value = 0;
};
QX_MSGPACK(MonsterLogicModificatorData, monsterNid, type, value);

// The server's pick in a monster's random logic state.
struct MonsterLogicStateParametersData {
  static constexpr NCommand kCommand = NCommand::MONSTER_LOGIC_STATE;

  std::int32_t monsterNid = 0;
  std::int32_t indexPath = 0;  // 4 bits a level, the top level lowest
  std::int32_t depth = 0;      // 0 for a top-level state
  float value1 = 0;            // the picked nested state plus 1
  float value2 = 0;
  float value3 = 0;
  float value4 = 0;
};
QX_MSGPACK(MonsterLogicStateParametersData, monsterNid, indexPath, depth, value1, value2, value3,
           value4);

struct PathObjectCreateData {
  static constexpr NCommand kCommand = NCommand::PATH_OBJECT_CREATE;

  std::int32_t pathObjectNid = 0;
  float distance = 0;
  float pathObjectTtl = 0;
  std::uint16_t tier = 0;
  std::uint16_t pathObjectId = 0;  // library id
  bool crit = false;
  bool special = false;
  bool player = false;
  std::int32_t ownerTowerNid = 0;
};
QX_MSGPACK(PathObjectCreateData, pathObjectNid, distance, pathObjectTtl, tier, _, pathObjectId,
           crit, special, player, ownerTowerNid);

struct PathObjectActivateData {
  static constexpr NCommand kCommand = NCommand::PATH_OBJECT_ACTIVATE;

  std::int32_t nid = 0;
  std::int32_t mnid = 0;    // the monster
  bool activation = false;  // false when the monster leaves it
};
QX_MSGPACK(PathObjectActivateData, nid, mnid, activation);

// The client sends it too, when a moving object runs back over the start of its path.
struct PathObjectDestroyData {
  static constexpr NCommand kCommand = NCommand::PATH_OBJECT_DESTROY;

  std::int32_t nid = 0;
};
QX_MSGPACK(PathObjectDestroyData, nid);

}  // namespace qx
