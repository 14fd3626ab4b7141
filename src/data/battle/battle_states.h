// The states of towers, monsters and special cells that both the components and the battle snapshot
// hold.
#pragma once

#include <cstdint>

#include "engine/base/flags.h"

namespace qx {

// The effects now acting on a tower.
enum class TowerEffectState : std::int32_t {
  NONE = 0,
  SILENCE = 1 << 0,
  ATTACK_SPEED_UP = 1 << 1,
  CRIT_CHANCE_UP = 1 << 2,
  WIND = 1 << 3,
  CHAIN = 1 << 4,
  KILL_CHANCE_UP = 1 << 5,
  TYPHOON = 1 << 6,
  TIME_UP = 1 << 7,
  TIME_DOWN = 1 << 8,
  ATTACK_DMG_UP = 1 << 9,
  BUFF_TIER_UP = 1 << 10,
  CYBER_BANNER = 1 << 11,
  CYBER_BANNER_BOOSTED = 1 << 12,
};
QX_FLAGS(TowerEffectState);

// The effects now acting on a monster.
enum class MonsterEffectState : std::int32_t {
  NONE = 0,
  POISON = 1 << 0,
  STUN = 1 << 1,
  FROST = 1 << 2,
  DEFENSE_DOWN = 1 << 3,
  INFICT = 1 << 4,
  STORM = 1 << 5,
  BURNING = 1 << 6,
  SLEEP = 1 << 7,
  AURA_ANTI_CRIT = 1 << 8,
  AURA_SPEEDUP = 1 << 9,
  AURA_INSTAKILL_IMMUNITY = 1 << 10,
  FACTORY_DEBUFF = 1 << 11,
};
QX_FLAGS(MonsterEffectState);

// What a special cell does when its timer runs out.
enum class TimedCellLogic : std::int32_t { DESTROY = 0, RESPAWN = 1, CHANGE_POSITION = 2 };

}  // namespace qx
