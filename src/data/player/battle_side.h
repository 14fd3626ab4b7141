// The small records that one side holds while a battle runs.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct LibBullet;
struct LibTower;

// One tower kind of the side's deck.
struct TowerProgress {
  Ref<LibTower> libTower;
  Ref<LibBullet> libBullet;
  Ref<LibBullet> libSpecialBullet;
  int entityID = 0;  // of the progress entity that holds the kind's grade and effects
};

// The two crit buffs are added to their values; the two damage buffs multiply by 1 + buff.
struct PlayerBuffsInfo {
  float CritDamageBuff = 0;
  float CritChanceBuff = 0;
  float TowerDamageBuff = 0;
  float BossDamageBuff = 0;
  float RatingBonusBuff = 0;
};

struct AiTower {
  int towerId = 0;
  int towerPriority = 0;
};

// The tower kinds that a bot considers grading up.
struct UpgradeTowers {
  List<AiTower> towers = List<AiTower>::Empty();
};

struct TowerMedalValue {
  std::uint16_t towerLibId = 0;
  float value = 0;
};

}  // namespace qx
