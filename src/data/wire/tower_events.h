// What the battle server tells about towers. A `nid` is a network id, -1 for none (`tnid` the
// tower's, `onid` that of the skill's owner); `player` is true for the side of the room's creator;
// tiers count from 0; an effect is the hash of its template's name, 0 for none.
#pragma once

#include "data/wire/commands.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

struct TowerBuildData {
  static constexpr NCommand kCommand = NCommand::TOWER_BUILD;

  std::int32_t nid = 0;
  std::uint16_t towerLibId = 0;
  Vec2Int fieldPos;
  bool player = false;
  std::uint16_t tier = 0;
  bool isFree = false;  // a gift, which leaves the build cost as it is
};
QX_MSGPACK(TowerBuildData, nid, towerLibId, fieldPos, player, tier, isFree);

struct TowerGradeUpData {
  static constexpr NCommand kCommand = NCommand::TOWER_GRADE_UP;

  std::uint16_t towerLibId = 0;
  bool player = false;
};
QX_MSGPACK(TowerGradeUpData, towerLibId, player);

struct TowerGradeDownData {
  static constexpr NCommand kCommand = NCommand::TOWER_GRADE_DOWN;

  std::uint16_t towerLibId = 0;
  bool player = false;
};
QX_MSGPACK(TowerGradeDownData, towerLibId, player);

// The new tower takes the cell of `toNid`, one tier above it.
struct TowerMergeData {
  static constexpr NCommand kCommand = NCommand::TOWER_MERGE;

  std::int32_t nid = 0;      // of the new tower
  std::int32_t fromNid = 0;  // the dragged tower
  std::int32_t toNid = 0;
  std::uint16_t towerLibId = 0;
  bool player = false;
};
QX_MSGPACK(TowerMergeData, nid, fromNid, toNid, towerLibId, player);

struct TowerAttackData {
  static constexpr NCommand kCommand = NCommand::TOWER_ATTACK;

  std::int32_t bulletNid = 0;
  std::int32_t ownerNid = 0;  // a tower, or the bullet that rebounds
  std::int32_t targetNid = 0;
  float speed = 0;  // divides the bullet's delay; 0 for a rebound
  bool crit = false;
  bool special = false;  // the tower's special bullet
};
QX_MSGPACK(TowerAttackData, bulletNid, ownerNid, targetNid, speed, crit, special);

// A shot at a point of the path.
struct TowerAttackPathData {
  static constexpr NCommand kCommand = NCommand::TOWER_ATTACK_PATH;

  std::int32_t bulletNid = 0;
  std::int32_t ownerNid = 0;
  float speed = 0;  // 0 for the shots of skills
  bool crit = false;
  bool special = false;
  float pathObjectTtl = 0;  // seconds that the object it leaves will last
  float pathDistance = 0;
};
QX_MSGPACK(TowerAttackPathData, bulletNid, ownerNid, speed, crit, special, pathObjectTtl,
           pathDistance);

struct SilenceData {
  static constexpr NCommand kCommand = NCommand::TOWER_SILENCE;

  std::int32_t nid = 0;
};
QX_MSGPACK(SilenceData, nid);

// Two towers swap their cells.
struct TowerCastlingData {
  static constexpr NCommand kCommand = NCommand::TOWER_CASTLING;

  std::int32_t tnid1 = 0;  // the dragged tower
  std::int32_t tnid2 = 0;
  bool player = false;
};
QX_MSGPACK(TowerCastlingData, tnid1, tnid2, player);

struct TowerDestroyData {
  static constexpr NCommand kCommand = NCommand::TOWER_DESTROY;

  std::int32_t tnid = 0;
  bool player = false;
};
QX_MSGPACK(TowerDestroyData, tnid, player);

// A tower of another kind takes the cell and the tier.
struct TowerChangeTypeData {
  static constexpr NCommand kCommand = NCommand::TOWER_CHANGE_TYPE;

  std::int32_t tnid = 0;
  std::uint16_t id = 0;   // library id of the new kind
  std::int32_t nnid = 0;  // of the new tower
  std::int32_t effect = 0;
  bool player = false;
};
QX_MSGPACK(TowerChangeTypeData, tnid, id, nnid, effect, player);

struct TowerChangeTierData {
  static constexpr NCommand kCommand = NCommand::TOWER_CHANGE_TIER;

  std::int32_t tnid = 0;
  std::uint16_t tier = 0;
  bool player = false;
};
QX_MSGPACK(TowerChangeTierData, tnid, tier, player);

// The delayed events only announce a change: the server sends the change itself when the delay has
// run out. `effect` plays at the owner and `targetEffect` at the tower.
struct TowerDelayDestroyData {
  static constexpr NCommand kCommand = NCommand::TOWER_DELAY_DESTROY;

  std::int32_t tnid = 0;
  std::int32_t onid = 0;
  float delay = 0;
  std::int32_t effect = 0;
  std::int32_t targetEffect = 0;
};
QX_MSGPACK(TowerDelayDestroyData, tnid, onid, delay, effect, targetEffect);

struct DelaySilenceData {
  static constexpr NCommand kCommand = NCommand::TOWER_DELAY_SILENCE;

  std::int32_t onid = 0;
  std::int32_t tnid = 0;
  float delay = 0;
  std::int32_t effect = 0;
};
QX_MSGPACK(DelaySilenceData, onid, tnid, delay, effect);

struct TowerDelayChangeTierData {
  static constexpr NCommand kCommand = NCommand::TOWER_DELAY_CHANGE_TIER;

  std::int32_t tnid = 0;
  std::int32_t onid = 0;
  std::uint16_t tier = 0;
  float delay = 0;
  std::int32_t effect = 0;
  std::int32_t targetEffect = 0;
};
QX_MSGPACK(TowerDelayChangeTierData, tnid, onid, tier, delay, effect, targetEffect);

struct TowerDelayChangeTypeData {
  static constexpr NCommand kCommand = NCommand::TOWER_DELAY_CHANGE_TYPE;

  std::int32_t nid = 0;
  std::uint16_t type = 0;  // library id of the new kind
  float delay = 0;
  std::int32_t effect = 0;
};
QX_MSGPACK(TowerDelayChangeTypeData, nid, type, delay, effect);

struct CronosChargeData {
  static constexpr NCommand kCommand = NCommand::CRONOS_CHARGE_UPDATE;

  std::uint8_t charge = 0;  // the side's new count
  bool player = false;
  std::int32_t nIdEffectOwner = 0;  // the tower that was taken in
};
QX_MSGPACK(CronosChargeData, charge, player, nIdEffectOwner);

// A tower of the master that has found nothing to shoot among the monsters that it may take aims at
// nothing from then on. A client learns of its other aims from its shots.
struct TowerLoseTargetData {
  static constexpr NCommand kCommand = NCommand::TOWER_LOSE_TARGET;

  std::int32_t tnid = 0;
};
QX_MSGPACK(TowerLoseTargetData, tnid);

// Part of the protocol, though no command carries it.
struct TowerExtraData {
  std::int32_t nid = 0;
  std::uint16_t towerLibId = 0;
  std::uint16_t tierValue = 0;
  Vec2Int fieldPos;
  bool player = false;
};
QX_MSGPACK(TowerExtraData, nid, towerLibId, tierValue, fieldPos, player);

}  // namespace qx
