// A number of the game data that grows with a tower's level, grade and tier, or a defender's level.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class StatViewType : std::int32_t { NUMBER, PERCENT, SECONDS };
QX_ENUM(StatViewType, NUMBER, PERCENT, SECONDS);

enum class StatBehaviorType : std::int32_t { NORMAL, ATTACK_SPEED, CUSTOM };
QX_ENUM(StatBehaviorType, NORMAL, ATTACK_SPEED, CUSTOM);

struct LibStat {
  bool show = false;
  std::int32_t icon = 0;
  StatViewType viewType{};
  StatBehaviorType type{};
  std::int32_t name = 0;
  float value = 0;
  float levelStep = 0;
  float gradeStep = 0;
  float tierStep = 0;
  bool tierMul = false;
  bool gradeMul = false;
  List<float> customValues;  // CUSTOM: by tier for towers, by level for defenders

  // Grades and tiers count from 0.
  float ForTower(int startLevel, int level, int grade, int tier) const;
  float ForDefender(int startLevel, int level) const;
};
QX_JSON(LibStat, show, icon, viewType, type, name, value, levelStep, gradeStep, tierStep, tierMul,
        gradeMul, customValues);

}  // namespace qx
