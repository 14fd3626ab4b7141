// The optional states of towers, monsters and cells that a snapshot holds just as their components
// do, listed once for both directions.
#pragma once

#include "data/restore/battle_restore_data.h"
#include "ecs/game/game_context.h"

namespace qx {

// Each calls `visit(record, has, get, replace)` with a nested record of `data` and the entity's
// accessors of the component that has the same fields in the same order.

#define QX_STATE(field, Name, name)                                                     \
  visit(                                                                                \
      data.field, &GameEntity::has##Name, [](const GameEntity& e) { return e.name(); }, \
      &GameEntity::Replace##Name)

template <class Visit>
void ForEachPlainState(TowerRestoreData& data, Visit visit) {
  QX_STATE(vpGenerate, VpGenerate, vpGenerate);
  QX_STATE(vpAbsorbe, VpAbsorbe, vpAbsorbe);
  QX_STATE(wind, Wind, wind);
  QX_STATE(randomTransform, RandomTransform, randomTransform);
  QX_STATE(typhoon, Typhoon, typhoon);
  QX_STATE(shield, Shield, shield);
  QX_STATE(delayDestroy, TowerDelayDestroy, towerDelayDestroy);
  QX_STATE(delaySilence, TowerDelaySilence, towerDelaySilence);
  QX_STATE(delayChangeTier, TowerDelayChangeTier, towerDelayChangeTier);
  QX_STATE(cyberworm, Cyberworm, cyberworm);
  QX_STATE(sounder, Sounder, sounder);
  QX_STATE(extraTerrestrial, ExtraTerrestrial, extraTerrestrial);
  QX_STATE(thermophaser, Thermophaser, thermophaser);
  QX_STATE(snowstorm, Snowstorm, snowstorm);
  QX_STATE(mechTower, MechTower, mechTower);
  QX_STATE(cronosTower, CronosTower, cronosTower);
}

template <class Visit>
void ForEachPlainState(MonsterRestoreData& data, Visit visit) {
  QX_STATE(stun, Stun, stun);
  QX_STATE(defenseDown, DefenseDown, defenseDown);
  QX_STATE(cdModifier, MonsterLogicCdModificator, monsterLogicCdModificator);
  QX_STATE(speedModifier, MonsterSpeedModificator, monsterSpeedModificator);
  QX_STATE(skillModifier, MonsterLogicSkillValue, monsterLogicSkillValue);
  QX_STATE(cronosImpact, CronosImpact, cronosImpact);
}

template <class Visit>
void ForEachPlainState(SpecialCellRestoreData& data, Visit visit) {
  QX_STATE(nucCell, NuclearCell, nuclearCell);
  QX_STATE(timedCell, TimedCell, timedCell);
}

#undef QX_STATE

// Calls `use` with the `kCount` fields of a record or component.
template <int kCount, class State, class Use>
void WithFields(const State& state, Use use) {
  if constexpr (kCount == 1) {
    const auto& [only] = state;
    use(only);
  } else {
    const auto& [first, second] = state;
    use(first, second);
  }
}

template <class Data>
void SavePlainStates(const GameEntity& entity, Data& data) {
  ForEachPlainState(
      data, [&]<class Record, class... Fields>(Ref<Record>& record, auto has, auto get,
                                               void (GameEntity::*)(Fields...)) {
        if ((entity.*has)()) {
          WithFields<sizeof...(Fields)>(get(entity),
                                        [&](auto... fields) { record = Share(Record{fields...}); });
        }
      });
}

template <class Data>
void LoadPlainStates(GameEntity& entity, Data& data) {
  ForEachPlainState(data, [&]<class... Fields>(const auto& record, auto, auto,
                                               void (GameEntity::*replace)(Fields...)) {
    if (record) {
      WithFields<sizeof...(Fields)>(*record, [&](auto... fields) { (entity.*replace)(fields...); });
    }
  });
}

}  // namespace qx
