// The bullets, path objects and special cells in the battle snapshot.
#pragma once

#include "data/battle/battle_states.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

struct BulletRestoreData {
  std::int32_t nid = 0;
  Vec2 position;
  std::int32_t fromNid = 0;  // the tower
  std::int32_t toNid = 0;    // -1 when it flies to `pathDistance`
  std::int32_t shotNum = 0;
  std::int32_t targetShotNum = 0;
  float attackDistance = 0;
  float delay = 0;  // seconds until it starts to fly
  bool crit = false;
  bool special = false;
  float killChanceUp = 0;
  float pathObjectTtl = 0;
  float pathDistance = 0;
  float moveDistance = 0;  // share of the flight done, 0 to 1
  float chainAttackPercent = 0;
};
QX_MSGPACK(BulletRestoreData, nid, position, fromNid, toNid, shotNum, targetShotNum, attackDistance,
           delay, crit, special, killChanceUp, pathObjectTtl, pathDistance, moveDistance,
           chainAttackPercent);

struct PathObjectRestoreData {
  std::int32_t nid = 0;
  Vec2 position;
  float ttl = 0;  // seconds left
  bool crit = false;
  std::uint16_t tier = 0;
  std::uint16_t libId = 0;  // of the tower that made it
  bool special = false;
  List<std::int32_t> activators;  // network ids of the monsters that it acts on
  float pathDistance = 0;
  float dotDelay = 0;              // seconds until its next damage tick
  std::uint16_t pathObjectId = 0;  // its own library id
  std::int32_t ownerNid = 0;
};
QX_MSGPACK(PathObjectRestoreData, nid, position, ttl, crit, tier, libId, special, activators,
           pathDistance, dotDelay, pathObjectId, ownerNid);

struct NuclearCellRestoreData {
  float timer = 0;  // seconds that a tower may still stand on it
};
QX_MSGPACK(NuclearCellRestoreData, timer);

struct TimedCellRestoreData {
  float timer = 0;  // seconds left
  TimedCellLogic timerLogic{};
};
QX_MSGPACK(TimedCellRestoreData, timer, timerLogic);

struct SpecialCellRestoreData {
  std::int32_t nid = 0;
  std::uint16_t libId = 0;
  Vec2Int fieldPosition;
  float inactiveTimer = 0;  // seconds until it is active
  Ref<NuclearCellRestoreData> nucCell;
  Ref<TimedCellRestoreData> timedCell;
};
QX_MSGPACK(SpecialCellRestoreData, nid, libId, fieldPosition, inactiveTimer, nucCell, timedCell);

}  // namespace qx
