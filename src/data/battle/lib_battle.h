// A battle that the game can start, with its waves and bosses; the training battle; and the hints
// shown while an opponent is sought.
#pragma once

#include "data/battle/battle_type.h"
#include "data/battle/lib_special_cell.h"
#include "engine/serial/record.h"

namespace qx {

enum class BattleMode : std::int32_t {
  NONE,
  START_TIER,
  VP_MOD,
  RANDOM_DECK,
  MONSTERS_AMOUNT,
  CRIT_BLOCKER,
  CHANGE_UNIT_TYPE,
  TIER_FOR_KILL
};
QX_ENUM(BattleMode, NONE, START_TIER, VP_MOD, RANDOM_DECK, MONSTERS_AMOUNT, CRIT_BLOCKER,
        CHANGE_UNIT_TYPE, TIER_FOR_KILL);

enum class BattleBossOrderType : std::int32_t { RANDOM, SEQUENCE };
QX_ENUM(BattleBossOrderType, RANDOM, SEQUENCE);

struct LibBattleSpawn {
  std::uint16_t monsterId = 0;
  float time = 0;  // seconds after the start of the wave
};
QX_JSON(LibBattleSpawn, monsterId, time);

struct LibBattleWave {
  bool boss = false;
  bool waitMonsters = false;
  float duration = 0;
  float pvpHealthTimeStep = 0;
  float pvpHealthStepInc = 0;
  float pvpHealthBossMul = 0;
  float coopHealthStepInc = 0;
  std::int32_t coopVpInc = 0;
  float coopBossMulInc = 0;
  float coopMiniBossMulInc = 0;
  float siegeLastMobHpValue = 0;
  float siegeTotalVpValue = 0;
  List<Ref<LibBattleSpawn>> spawns;

  Ref<LibBattleWave> Clone() const;
};
QX_JSON(LibBattleWave, boss, waitMonsters, duration, pvpHealthTimeStep, pvpHealthStepInc,
        pvpHealthBossMul, coopHealthStepInc, coopVpInc, coopBossMulInc, coopMiniBossMulInc,
        siegeLastMobHpValue, siegeTotalVpValue, spawns);

// The player's build number `build` puts deck tower `tindex` on field (x, y).
struct LibBattleCustomBuild {
  std::int32_t build = 0;
  std::int32_t tindex = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
QX_JSON(LibBattleCustomBuild, build, tindex, x, y);

// The player's merge number `merge` yields deck tower `tindex`.
struct LibBattleCustomMerge {
  std::int32_t merge = 0;
  std::int32_t tindex = 0;
};
QX_JSON(LibBattleCustomMerge, merge, tindex);

// Takes the place of the easing of a player's first battles.
struct LibBattleCustomValues {
  bool lockEnemy = false;
  float playerMonstersHealthCoef = 0;
  float enemyMonstersHealthCoef = 0;
};
QX_JSON(LibBattleCustomValues, lockEnemy, playerMonstersHealthCoef, enemyMonstersHealthCoef);

struct LibBattle {
  std::int32_t id = 0;
  String name;
  BattleType type{};
  std::int32_t icon = 0;
  std::int32_t title = 0;
  std::int32_t description = 0;
  BattleMode mode{};
  std::uint16_t boardId = 0;  // 0 is the local player's own board
  List<Ref<LibSpecialCellBattleData>> specialCells;
  std::int32_t health = 0;
  float startHp = 0;
  float startIncHpStep = 0;
  float coopPathCenter = 0;
  std::int32_t coopRepeatWave = 0;
  std::int32_t coopVpStart = 0;
  float coopBossMul = 0;
  float coopMiniBossMul = 0;
  BattleBossOrderType bossesOrder{};
  List<std::uint16_t> bosses;
  List<Ref<LibBattleWave>> waves;
  List<float> modifiers;  // the parameters of `mode`
  List<Ref<LibBattleCustomBuild>> customBuilds;
  List<Ref<LibBattleCustomMerge>> customMerges;
  Ref<LibBattleCustomValues> customValues;

  // Fails when the list is too short.
  float modifier(int position) const;

  // The last wave stands for every index beyond the list. Fails when there are no waves.
  const LibBattleWave& WaveAt(int index) const;

  // Shares nothing with the library, so that a siege can replace its waves.
  Ref<LibBattle> Clone() const;
};
QX_JSON(LibBattle, id, name, type, icon, title, description, mode, boardId, specialCells, health,
        startHp, startIncHpStep, coopPathCenter, coopRepeatWave, coopVpStart, coopBossMul,
        coopMiniBossMul, bossesOrder, bosses, waves, modifiers, customBuilds, customMerges,
        customValues);

struct LibTraining {
  std::int32_t battleId = 0;
};
QX_JSON(LibTraining, battleId);

struct LibTip {
  std::int32_t id = 0;
  String name;
  std::int32_t text = 0;
  BattleType battleType{};
};
QX_JSON(LibTip, id, name, text, battleType);

struct LibBattleTips {
  float timeTipSwitch = 0;
  List<Ref<LibTip>> tips;
};
QX_JSON(LibBattleTips, timeTipSwitch, tips);

}  // namespace qx
