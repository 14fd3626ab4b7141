// A monster in the battle snapshot, with its logic states and the effects on it.
#pragma once

#include "data/battle/battle_states.h"
#include "data/restore/tower_restore_data.h"
#include "engine/serial/record.h"

namespace qx {

// The working values of one logic state.
struct MonsterLogicStateData {
  float value1 = 0;
  float value2 = 0;
  float value3 = 0;
  float value4 = 0;
  List<Ref<MonsterLogicStateData>> nestedStates;  // null without nested logic
};
QX_MSGPACK(MonsterLogicStateData, value1, value2, value3, value4, nestedStates);

struct MonsterPoisonRestoreData {};
QX_MSGPACK(MonsterPoisonRestoreData);

struct MonsterStunRestoreData {
  float time = 0;       // seconds left
  bool active = false;  // a spent stun stays, and blocks new ones
};
QX_MSGPACK(MonsterStunRestoreData, time, active);

struct MonsterFrostRestoreData {
  List<float> effectValues;
  float maxEffectsCount = 0;
};
QX_MSGPACK(MonsterFrostRestoreData, _, effectValues, maxEffectsCount);

struct MonsterDefenseDownRestoreData {
  float percent = 0;
};
QX_MSGPACK(MonsterDefenseDownRestoreData, percent);

struct MonsterInfectRestoreData {
  std::int32_t towerId = 0;  // a network id
};
QX_MSGPACK(MonsterInfectRestoreData, towerId);

struct MonsterSleepRestoreData {
  float time = 0;  // seconds left
};
QX_MSGPACK(MonsterSleepRestoreData, time);

struct MonsterLogicModSaveData {
  float value = 0;
};
QX_MSGPACK(MonsterLogicModSaveData, value);

struct FactoryDebuffSourceRestoreData {
  std::int32_t sourceNID = 0;  // of the path object
  float armorDecrease = 0;
  float slow = 0;
};
QX_MSGPACK(FactoryDebuffSourceRestoreData, sourceNID, armorDecrease, slow);

// A nested record is absent when the monster has no such effect.
struct MonsterRestoreData {
  std::int32_t nid = 0;
  std::int32_t libId = 0;
  float currentHealth = 0;
  float maxHealth = 0;
  float distance = 0;  // along its side's path
  bool respawn = false;
  std::int32_t logicIndex = 0;                   // -1 before the first state starts
  List<Ref<MonsterLogicStateData>> logicStates;  // in library order
  std::int32_t vitalPower = 0;
  List<Ref<MonsterPoisonRestoreData>> poison;  // empty when poisoned, else null
  Ref<MonsterStunRestoreData> stun;
  Ref<MonsterFrostRestoreData> frost;
  Ref<MonsterDefenseDownRestoreData> defenseDown;
  MonsterEffectState effectState{};
  Ref<MonsterInfectRestoreData> infect;
  bool move = false;
  std::int32_t logicCycle = 0;
  float baseHealth = 0;
  bool shieldStun = false;  // a shield holds it still
  Ref<MonsterSleepRestoreData> sleep;
  Ref<MonsterLogicModSaveData> cdModifier;
  Ref<MonsterLogicModSaveData> skillModifier;
  Ref<MonsterLogicModSaveData> speedModifier;
  bool showVpValue = false;
  Ref<CronosRestoreData> cronosImpact;
  List<Ref<FactoryDebuffSourceRestoreData>> factoryDebuffSources;
};
QX_MSGPACK(MonsterRestoreData, nid, libId, currentHealth, maxHealth, distance, respawn, logicIndex,
           logicStates, vitalPower, poison, stun, frost, defenseDown, effectState, infect, move,
           logicCycle, baseHealth, shieldStun, sleep, cdModifier, skillModifier, speedModifier,
           showVpValue, cronosImpact, factoryDebuffSources);

}  // namespace qx
