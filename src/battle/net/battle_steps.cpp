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
  // What comes after, the views too, sees the frame's own time again.
  const auto frame = _contexts.global.time();
  PlaySteps();
  _contexts.global.time() = frame;
}

void BattleStepSystems::PlaySteps() {
  if (!BattleClock::NextStep(_contexts)) {
    // What comes while the battle stands at the last sync is taken in a step of no time.
    if (BattleClock::IsStandingStill(_contexts)) {
      BattleClock::StandStill(_contexts);
      Feature::Execute();
    }
    return;
  }
  for (;;) {
    Feature::Execute();
    // The master ends its step with its cleanup, and the batch of its next step follows it.
    const bool more = BattleClock::HasStepDue(_contexts);
    if (more || BattleClock::HasBatchDue(_contexts)) {
      _cleanup.Cleanup();
      BattleClock::TakeBatchesDue(_contexts);
    }
    if (!more || !BattleClock::NextStep(_contexts)) {
      return;
    }
  }
}

}  // namespace qx
