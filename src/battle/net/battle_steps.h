// A client's systems that step by the battle's time, played once for each step of the master's that
// the frames' shares of the server's time have reached the end of (see `BattleClock`), so that each
// is played as the master played it, with the batch that it made.
#pragma once

#include "battle/core/battle_flow.h"
#include "engine/ecs/system.h"

namespace qx {

class BattleStepSystems : public Feature {
 public:
  explicit BattleStepSystems(Contexts& contexts, DestroyCleanupSystem::Hooks hooks = {});

  // Not at all in a frame that reaches no step's end, and once with no time while the battle stands
  // at the last sync, so that what comes then is taken. After a step that the master ended with its
  // cleanup before the next step or batch, what that step has destroyed goes; the shown triggers
  // stay to the frame's end. What runs after it finds the frame's time steps again.
  void Execute() override;

 private:
  void PlaySteps();

  Contexts& _contexts;
  DestroyCleanupSystem _cleanup;
};

}  // namespace qx
