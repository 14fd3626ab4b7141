// The effects and stats of a tower kind at one tier: that of a tower, or the one that its bullet or
// path object has kept.
#pragma once

#include <optional>

#include "battle/core/towers.h"

namespace qx {

class KindStats {
 public:
  KindStats(const ProgressEntity& progress, int tier) : _progress(progress), _tier(tier) {}
  // Of a tower, a bullet or a path object. Empty when its kind is not in the battle.
  static std::optional<KindStats> Of(const Contexts& contexts, const GameEntity& entity);

  const ProgressEntity& progress() const { return _progress; }
  int tier() const { return _tier; }

  bool Has(TowerEffectType effect) const { return TowerExtension::HasEffect(_progress, effect); }
  float Stat(const LibStat& stat) const {
    return TowerExtension::CalcStat(&_progress, _tier, stat);
  }
  // Fails when the kind lacks the effect or the effect that stat.
  float Stat(TowerEffectType effect, int position) const {
    return TowerExtension::EffectStat(_progress, _tier, effect, position);
  }
  // 0 when the effect's list ends before `position`.
  float OptionalStat(TowerEffectType effect, int position) const;
  // Fails, naming the tower, unless `value` is above 0.
  float Period(float value) const;

 private:
  const ProgressEntity& _progress;
  int _tier;
};

}  // namespace qx
