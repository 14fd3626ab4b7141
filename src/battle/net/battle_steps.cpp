#include "battle/net/battle_steps.h"

#include "battle/combat/combat_systems.h"
#include "battle/combat/held_events_system.h"
#include "battle/core/special_cells.h"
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
  if (!PlaySteps() && BattleClock::IsStandingStill(_contexts)) {
    // What came while the battle stands at the last sync, as during a boss announcement.
    BattleClock::StandStill(_contexts);
    for (HeldEvents GameContext::* queue :
         {&GameContext::heldForWaves, &GameContext::heldEvents, &GameContext::heldForTransforms}) {
      HeldEventsSystem::ApplyDue(_contexts, queue, _contexts.game.played.stepEnd);
    }
  }
  _contexts.global.time() = frame;
  // On the screen the towers and cells glide on by the frame's time, also through steps of no
  // time, as in a pause; each of the master's steps lands a tower's glide where the master's does.
  TowerUpdateSysyem::GlideTowers(_contexts, frame.frameDelta);
  SpecialCellsSystem::ShowCellsInPlay(_contexts);
  SpecialCellsSystem::GlideCells(_contexts, frame.frameDelta);
}

bool BattleStepSystems::PlaySteps() {
  if (!BattleClock::NextStep(_contexts)) {
    return false;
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
      return true;
    }
  }
}

}  // namespace qx
