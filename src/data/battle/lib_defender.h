// A guardian that a player sets up against clan-war sieges, with its escort, waves and boss.
#pragma once

#include "data/battle/lib_battle.h"
#include "data/battle/lib_stat.h"
#include "data/battle/rarity_type.h"
#include "engine/serial/record.h"

namespace qx {

// One escort.
struct LibDefenderSuite {
  std::uint16_t number = 0;
  std::uint16_t monsterId = 0;
};
QX_JSON(LibDefenderSuite, number, monsterId);

// The boss's worth at one place of the line-up.
struct LibDefenderBossWaveParams {
  std::uint16_t vp = 0;
  std::int32_t minHp = 0;
  std::int32_t maxHp = 0;  // exclusive
};
QX_JSON(LibDefenderBossWaveParams, vp, minHp, maxHp);

struct LibDefender {
  std::uint16_t id = 0;
  String name;
  std::int32_t icon = 0;
  std::int32_t iconFull = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  std::int32_t openDescription = 0;
  RarityType rarity{};
  bool show = false;
  bool test = false;
  std::int32_t startLevel = 1;
  std::int32_t maxLevel = 0;
  std::uint16_t monsterId = 0;  // the figure that stands on the board
  std::uint16_t bossId = 0;
  String portalEffectAsset;
  String onSuiteEffectAsset;
  Ref<LibStat> healthModifier;
  Ref<LibStat> cdModifier;
  Ref<LibStat> speedModifier;
  Ref<LibStat> skillValue;
  List<Ref<LibDefenderSuite>> suite;
  List<Ref<LibBattleWave>> waves;
  List<Ref<LibDefenderBossWaveParams>> bossWaveParams;
  float dropCoef = 1;
  bool dropDuplicateLock = false;

  // `place` counts from 0. Beyond the list: the last entry with any health, else absent.
  Ref<LibDefenderBossWaveParams> BossWaveParamsAt(int place) const;
};
QX_JSON(LibDefender, id, name, icon, iconFull, title, description, openDescription, rarity, show,
        test, startLevel, maxLevel, monsterId, bossId, portalEffectAsset, onSuiteEffectAsset,
        healthModifier, cdModifier, speedModifier, skillValue, suite, waves, bossWaveParams,
        dropCoef, dropDuplicateLock);

}  // namespace qx
