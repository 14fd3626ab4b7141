// A client's systems that step by the battle's time, played once for each step of the frame's
// share of the server's time (see `BattleClock`), so that each step of the master's that the frame
// reaches is played as the master played it, with the batch that it made.
#pragma once

#include "battle/core/battle_flow.h"
#include "engine/ecs/system.h"

namespace qx {

class BattleStepSystems : public Feature {
 public:
  explicit BattleStepSystems(Contexts& contexts, DestroyCleanupSystem::Hooks hooks = {});

  // Once for a frame that has no battle time to play, so that its events still come. After a step
  // that the master ended with its cleanup before the next step or batch, what that step has
  // destroyed goes; the shown triggers stay to the frame's end.
  void Execute() override;

 private:
  Contexts& _contexts;
  DestroyCleanupSystem _cleanup;
};

}  // namespace qx
