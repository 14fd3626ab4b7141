#include "battle/net/battle_steps.h"

#include "battle/combat/combat_systems.h"
#include "battle/core/tower_update_sysyem.h"

namespace qx {

BattleStepSystems::BattleStepSystems(Contexts& contexts, DestroyCleanupSystem::Hooks hooks)
    : _contexts(contexts), _cleanup(contexts, std::move(hooks)) {
  Add<TowerUpdateSysyem>(contexts);
  Add<CombatSystems>(contexts);
}

void BattleStepSystems::Execute() {
  bool played = false;
  for (;;) {
    const bool step = BattleClock::NextStep(_contexts);
    if (!step && played) {
      return;
    }
    if (!step) {
      _contexts.game.played.stepEnd = _contexts.game.played.reached;
    }
    Feature::Execute();
    played = true;
    const bool more = _contexts.game.played.reached < _contexts.game.played.frameEnd;
    if (more || BattleClock::HasBatchDue(_contexts)) {
      _cleanup.Cleanup();
      BattleClock::TakeBatchesDue(_contexts);
    }
    if (!step) {
      return;
    }
  }
}

}  // namespace qx
