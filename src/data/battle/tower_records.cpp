// The formulas of stats, towers and their upgrade tables.
#include "data/battle/checked_data.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_stat.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"

namespace qx {

// Level growth comes first, then the multipliers, then the tier and grade steps, which are
// therefore not multiplied. With value 100, levelStep 10, tierStep 15, tierMul set and gradeMul
// and gradeStep off, level 3 from start level 1 at tier 2 gives 120 * 3 + 15 * 2 = 390.
// ATTACK_SPEED then divides by the tier count, giving 130.
float LibStat::ForTower(int startLevel, int level, int grade, int tier) const {
  // A CUSTOM stat whose list is null falls through to the formula.
  if (type == StatBehaviorType::CUSTOM && !customValues.isNull()) {
    return EntryAt(customValues, tier, "tower stat", "customValues");
  }
  const auto tierCount = static_cast<float>(tier + 1);
  float grown = value + levelStep * static_cast<float>(level - startLevel);
  if (tierMul) {
    grown *= tierCount;
  }
  if (gradeMul) {
    grown *= static_cast<float>(grade);
  }
  const float sum =
      grown + tierStep * static_cast<float>(tier) + gradeStep * static_cast<float>(grade);
  return type == StatBehaviorType::ATTACK_SPEED ? sum / tierCount : sum;
}

float LibStat::ForDefender(int startLevel, int level) const {
  if (type == StatBehaviorType::CUSTOM && !customValues.isNull()) {
    // Levels count from 1 and the list from 0; level 0 is treated as level 1.
    return EntryAt(customValues, std::max(level, 1) - 1, "defender stat", "customValues");
  }
  return value + levelStep * static_cast<float>(level - startLevel);
}

const LibStat& LibTowerEffect::stat(int position) const {
  if (!stats.hasIndex(position)) [[unlikely]] {
    FailEntry(fmt::format("effect {}", EnumName(type)), "stats", position, stats.count());
  }
  return *stats[position];
}

// The first match wins and null entries are skipped. The pointer belongs to the tower's own list,
// so it must not outlive the tower.
const LibTowerEffect* LibTower::FindEffect(TowerEffectType type) const {
  for (const auto& effect : effects) {
    if (effect && effect->type == type) {
      return effect.get();
    }
  }
  return nullptr;
}

const LibStat& LibTower::EffectStat(TowerEffectType type, int position) const {
  const LibTowerEffect* effect = FindEffect(type);
  // Checks the ability and the position together, so that the failure can name the tower, which
  // LibTowerEffect::stat cannot. A missing ability is reported with a count of 0.
  if (!effect || !effect->stats.hasIndex(position)) [[unlikely]] {
    FailEntry(RecordName("tower", id, name).text(),
              fmt::format("effects[{}].stats", EnumName(type)), position,
              effect ? effect->stats.count() : 0);
  }
  return *effect->stats[position];
}

const LibUpgradeTower& LibGlobals::UpgradeStep(const LibTower& lib, int level) const {
  const auto& steps =
      EntryAt(upgradeTowers, static_cast<int>(lib.rarity), "globals", "upgradeTowers");
  // Steps count from the tower's start level, not from level 1: a tower that starts at level 3 and
  // is now at level 5 reads step 2.
  const int step = level - lib.startLevel;
  if (!steps.hasIndex(step)) {
    FailEntry("globals", fmt::format("upgradeTowers[{}]", EnumName(lib.rarity)), step,
              steps.count());
  }
  return *steps[step];
}

int LibGlobals::GetPieceCost(const LibTower& lib, int level) const {
  return UpgradeStep(lib, level).pieceCosts;
}

int LibGlobals::GetDefenderPieceCost(int level) const {
  return EntryAt(defenderUpgradePieceCosts, level - 1, "globals", "defenderUpgradePieceCosts");
}

int LibGlobals::GetDefenderGoldCost(int level) const {
  return EntryAt(defenderUpgradeGoldCosts, level - 1, "globals", "defenderUpgradeGoldCosts");
}

// Unlike the overload by level, this gives 0 when there is no next step, either at the top level
// or past the end of the table. The profile must have its lib set.
int LibGlobals::GetPieceCost(const TowerProfile& profile) const {
  const LibTower& lib = *profile.lib;
  const int row = static_cast<int>(lib.rarity);
  const bool hasStep = profile.level < lib.maxLevel && upgradeTowers.hasIndex(row) &&
                       upgradeTowers[row].hasIndex(profile.level - lib.startLevel);
  return hasStep ? GetPieceCost(lib, profile.level) : 0;
}

// Gives 0 where the table has no entry for the level, so the checked overload is called only with
// an index that exists.
int LibGlobals::GetDefenderPieceCost(const DefenderProfile& profile) const {
  return defenderUpgradePieceCosts.hasIndex(profile.level - 1) ? GetDefenderPieceCost(profile.level)
                                                               : 0;
}

// Adds the bonus of each step already taken: level 4 from start level 1 adds steps 0, 1 and 2. A
// level beyond the table adds just the steps that exist, and one at or below the start level adds
// nothing.
float LibGlobals::AddUpgradeCritDamage(float crit, const LibTower& lib, int level) const {
  const auto& upgrades = upgradeTowers[static_cast<int>(lib.rarity)];
  const int taken = std::min(level - lib.startLevel, upgrades.count());
  for (int step = 0; step < taken; ++step) {
    crit += upgrades[step]->critDamage;
  }
  return crit;
}

int LibGlobals::GradeCost(int grade) const {
  return EntryAt(gradeCosts, grade, "globals", "gradeCosts");
}

Color LibGlobals::RarityColor(RarityType rarity) const {
  return EntryAt(rarityColors, static_cast<int>(rarity), "globals", "rarityColors");
}

float LibGlobals::CheckedPathTime() const {
  return AboveZero(pathTime, "globals", "pathTime");
}

float LibGlobals::CheckedSyncDivide() const {
  return AboveZero(syncDivide, "globals", "syncDivide");
}

}  // namespace qx
