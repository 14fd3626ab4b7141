// The payloads of the service commands, which travel inside a `ServicePacketData`. "Player" is the
// sender's side here.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct ServiceTimePauseData {
  bool pause = false;
};
QX_MSGPACK(ServiceTimePauseData, pause);

struct ServiceTimeScaleData {
  float scale = 0;
};
QX_MSGPACK(ServiceTimeScaleData, scale);

struct ServiceGodPlayerData {
  bool god = false;  // monsters that get through cost no health
};
QX_MSGPACK(ServiceGodPlayerData, god);

struct ServiceGodEnemyData {
  bool god = false;
};
QX_MSGPACK(ServiceGodEnemyData, god);

// For adding to and for setting either side's vital power.
struct ServiceVpData {
  std::int32_t vp = 0;
};
QX_MSGPACK(ServiceVpData, vp);

// For either side.
struct ServiceHealthSetData {
  std::int32_t health = 0;
};
QX_MSGPACK(ServiceHealthSetData, health);

// For either side.
struct ServiceBuildCostData {
  std::int32_t buildCost = 0;
};
QX_MSGPACK(ServiceBuildCostData, buildCost);

struct ServiceBuildTowerData {
  std::int32_t index = 0;
  bool player = false;
};
QX_MSGPACK(ServiceBuildTowerData, index, player);

struct ServiceLockEnemyData {
  bool le = false;  // the enemy is locked
};
QX_MSGPACK(ServiceLockEnemyData, le);

struct ServiceWinData {};
QX_MSGPACK(ServiceWinData);

struct ServiceLooseData {};
QX_MSGPACK(ServiceLooseData);

struct ServiceTierUpPlayerData {};
QX_MSGPACK(ServiceTierUpPlayerData);

struct ServiceTierUpEnemyData {};
QX_MSGPACK(ServiceTierUpEnemyData);

struct ServiceClearFieldsData {};
QX_MSGPACK(ServiceClearFieldsData);

struct ServiceResetWavesData {};
QX_MSGPACK(ServiceResetWavesData);

}  // namespace qx
