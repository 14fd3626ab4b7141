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

  // Not at all in a frame that reaches no step's end; while the battle stands at the last sync the
  // held events that are due apply. After a step that the master ended with its cleanup before the
  // next step or batch, what that step has destroyed goes; the shown triggers stay to the frame's
  // end. Then, in every frame, the towers and cells glide on the screen by the frame's time, and
  // what runs after it finds the frame's time steps again.
  void Execute() override;

 private:
  // False when the frame has reached no step's end.
  bool PlaySteps();

  Contexts& _contexts;
  DestroyCleanupSystem _cleanup;
};

}  // namespace qx
