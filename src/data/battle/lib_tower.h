// A kind of tower: its look, targeting, stats and abilities, and how it is unlocked and upgraded.
// Texts and sprites are named by the hash of their key.
#pragma once

#include "data/battle/lib_stat.h"
#include "data/battle/rarity_type.h"
#include "data/battle/tower_effect_type.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

enum class TowerTargetType : std::int32_t { NONE, FRONT, RANDOM, STRONG, PATH_RANDOM, LAST };
QX_ENUM(TowerTargetType, NONE, FRONT, RANDOM, STRONG, PATH_RANDOM, LAST);

enum class TowerDamageType : std::int32_t {
  MAGICAL,
  PHYSICAL,
  WEAKENING,
  INSTALLATION,
  STRENGTHENING,
  CONVERSION,
  ASSOCIATION,
  ECONOMIC,
  SABOTAGE
};
QX_ENUM(TowerDamageType, MAGICAL, PHYSICAL, WEAKENING, INSTALLATION, STRENGTHENING, CONVERSION,
        ASSOCIATION, ECONOMIC, SABOTAGE);

enum class PriorityType : std::int32_t { VERY_LOW, LOW, NORMAL, HIGH, VERY_HIGH };
QX_ENUM(PriorityType, VERY_LOW, LOW, NORMAL, HIGH, VERY_HIGH);

struct LibTowerEffect {
  TowerEffectType type{};
  List<Ref<LibStat>> stats;

  // Fails when the list is too short.
  const LibStat& stat(int position) const;
};
QX_JSON(LibTowerEffect, type, stats);

struct LibTowerAi {
  PriorityType updatePriority = PriorityType::NORMAL;
  bool merge = true;
  PriorityType mergePriority = PriorityType::NORMAL;
  bool upgrade = true;
  PriorityType upgradePriority = PriorityType::NORMAL;
};
QX_JSON(LibTowerAi, updatePriority, merge, mergePriority, upgrade, upgradePriority);

struct LibTower {
  std::uint16_t id = 0;
  String name;
  bool show = false;
  bool test = false;
  std::int32_t bulletId = 0;
  String assetBundleId;
  std::int32_t specialBulletId = 0;
  Color color;
  Color damageColor;
  float rotationSpeed = 20;
  std::int32_t icon = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  std::int32_t openDescription = 0;
  std::int32_t maxLevel = 0;
  std::int32_t startLevel = 0;
  TowerDamageType damageType{};
  TowerTargetType targetType{};
  RarityType rarity{};
  float attackDuration = 0;
  bool trackTarget = false;
  Ref<LibStat> attack;
  Ref<LibStat> attackDelay;  // 0 never attacks
  Ref<LibStat> critChance;
  List<Ref<LibTowerEffect>> effects;
  float dropCoef = 1;
  bool dropDuplicateLock = false;
  Ref<LibTowerAi> ai;

  // Null when the tower lacks the ability.
  const LibTowerEffect* FindEffect(TowerEffectType type) const;

  // An ability's parameter. Fails, naming the tower, when it has no such ability or parameter.
  const LibStat& EffectStat(TowerEffectType type, int position) const;
};
QX_JSON(LibTower, id, name, show, test, bulletId, assetBundleId, specialBulletId, color,
        damageColor, rotationSpeed, icon, title, description, openDescription, maxLevel, startLevel,
        damageType, targetType, rarity, attackDuration, trackTarget, attack, attackDelay,
        critChance, effects, dropCoef, dropDuplicateLock, ai);

// The PvP rank from which a tower can be found.
struct LibTowerUnlock {
  std::uint16_t id = 0;
  std::int32_t rank = 0;
};
QX_JSON(LibTowerUnlock, id, rank);

// One step from a collection level to the next.
struct LibUpgradeTower {
  std::int32_t goldCost = 0;
  std::int32_t pieceCosts = 0;
  float critDamage = 0;
};
QX_JSON(LibUpgradeTower, goldCost, pieceCosts, critDamage);

}  // namespace qx
