// A tower in the battle snapshot, with one small record for each of its timed states. Times are
// seconds; they count up to the effect's period unless they are marked as time left.
#pragma once

#include "data/battle/battle_states.h"
#include "engine/math/vector.h"
#include "engine/serial/record.h"

namespace qx {

struct TowerVpGenetateRestoreData {
  float time = 0;
};
QX_MSGPACK(TowerVpGenetateRestoreData, time);

struct TowerVpAbsorbeRestoreData {
  float time = 0;
};
QX_MSGPACK(TowerVpAbsorbeRestoreData, time);

struct TowerWindRestoreData {
  float time = 0;  // in the current phase
  bool active = false;
};
QX_MSGPACK(TowerWindRestoreData, time, active);

struct TowerRandomTransformRestoreData {
  float time = 0;
};
QX_MSGPACK(TowerRandomTransformRestoreData, time);

struct TowerTyphoonRestoreData {
  float time = 0;         // in the current step
  std::int32_t step = 0;  // 0 is calm, 1 and 2 are active
};
QX_MSGPACK(TowerTyphoonRestoreData, time, step);

struct TowerShieldRestoreData {
  float time = 0;
};
QX_MSGPACK(TowerShieldRestoreData, time);

struct TowerDelayDestroyRestoreData {
  float delay = 0;  // time left
};
QX_MSGPACK(TowerDelayDestroyRestoreData, delay);

struct TowerDelaySilenceRestoreData {
  float delay = 0;  // time left
};
QX_MSGPACK(TowerDelaySilenceRestoreData, delay);

struct TowerDelayChangeTierRestoreData {
  float delay = 0;  // time left
  std::uint16_t tier = 0;
};
QX_MSGPACK(TowerDelayChangeTierRestoreData, delay, tier);

struct CyberwormRestoreData {
  float timer = 0;
};
QX_MSGPACK(CyberwormRestoreData, timer);

struct SounderRestoreData {
  float timer = 0;
};
QX_MSGPACK(SounderRestoreData, timer);

struct ThermoPhaserRestoreData {
  float timer = 0;  // time left until the next heat stack
  std::int32_t effectStacksCount = 0;
};
QX_MSGPACK(ThermoPhaserRestoreData, timer, effectStacksCount);

struct ExtraTerrestrialRestoreData {
  float timer = 0;  // time left of the active period
};
QX_MSGPACK(ExtraTerrestrialRestoreData, timer);

struct SnowStormRestoreData {
  bool value = false;  // the storm blows
  float time = 0;      // time left of the phase
};
QX_MSGPACK(SnowStormRestoreData, value, time);

struct MechRestoreData {
  bool isActive = false;
  float additionalDmg = 0;
};
QX_MSGPACK(MechRestoreData, isActive, additionalDmg);

// Also the Cronos impact on a monster, where `timer` is the time left.
struct CronosRestoreData {
  float timer = 0;
};
QX_MSGPACK(CronosRestoreData, timer);

// A nested record is absent when the tower has no such state.
struct TowerRestoreData {
  std::int32_t nid = 0;
  std::int32_t libId = 0;
  Vec2Int fieldPos;
  std::uint16_t tier = 0;
  TowerEffectState effectState{};
  bool silence = false;
  std::int32_t lastTargetNid = 0;  // -1 for none
  float lastTargetTime = 0;        // the battle time at which it took that target
  Ref<TowerVpGenetateRestoreData> vpGenerate;
  std::int32_t shotNum = 0;
  std::int32_t targetShotNum = 0;  // shots at the current target
  Ref<TowerWindRestoreData> wind;
  Ref<TowerRandomTransformRestoreData> randomTransform;
  Ref<TowerTyphoonRestoreData> typhoon;
  Ref<TowerShieldRestoreData> shield;
  Ref<TowerDelayDestroyRestoreData> delayDestroy;
  Ref<TowerDelaySilenceRestoreData> delaySilence;
  Ref<TowerDelayChangeTierRestoreData> delayChangeTier;
  Ref<TowerVpAbsorbeRestoreData> vpAbsorbe;
  Ref<CyberwormRestoreData> cyberworm;
  Ref<SounderRestoreData> sounder;
  bool hasTierBuff = false;
  Ref<ThermoPhaserRestoreData> thermophaser;
  Ref<ExtraTerrestrialRestoreData> extraTerrestrial;
  Ref<SnowStormRestoreData> snowstorm;
  Ref<MechRestoreData> mechTower;
  Ref<CronosRestoreData> cronosTower;
};
QX_MSGPACK(TowerRestoreData, nid, libId, fieldPos, tier, effectState, silence, lastTargetNid,
           lastTargetTime, vpGenerate, shotNum, targetShotNum, wind, randomTransform, typhoon,
           shield, delayDestroy, delaySilence, delayChangeTier, vpAbsorbe, cyberworm, sounder,
           hasTierBuff, thermophaser, extraTerrestrial, snowstorm, mechTower, cronosTower);

// Part of the protocol, though no snapshot carries it.
struct TowerMedalValueRestoreData {
  std::uint16_t towerLibId = 0;
  float value = 0;
};
QX_MSGPACK(TowerMedalValueRestoreData, towerLibId, value);

}  // namespace qx
