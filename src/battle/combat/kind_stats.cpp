/*
 * Finds the kind behind a tower, bullet or path object by its progress id and reads its stats,
 * with a lenient form for optional values and a strict one for periods.
 */
#include "battle/combat/kind_stats.h"

#include "data/battle/checked_data.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"

namespace qx {

std::optional<KindStats> KindStats::Of(const Contexts& contexts, const GameEntity& entity) {
  // An entity that is neither a tower nor a bullet must be a path object, since nothing tests for
  // that.
  const int progressId = entity.hasTower()    ? entity.tower().progressId
                         : entity.hasBullet() ? entity.bullet().progressId
                                              : entity.pathObject().progressId;
  if (const auto* progress = ContextsExtensions::GetEntityWithId(contexts.progress, progressId)) {
    return KindStats(*progress, entity.tier().value);
  }
  return std::nullopt;
}

float KindStats::OptionalStat(TowerEffectType effect, int position) const {
  // A kind without the effect also gives 0, where `Stat` would fail.
  const LibTowerEffect* record = _progress.towerProgress().profile->lib->FindEffect(effect);
  return record && record->stats.hasIndex(position) ? Stat(effect, position) : 0;
}

float KindStats::Period(float value) const {
  const LibTower& tower = *_progress.towerProgress().profile->lib;
  return AboveZero(value, {"tower", tower.id, tower.name}, "the period of an effect");
}

}  // namespace qx
