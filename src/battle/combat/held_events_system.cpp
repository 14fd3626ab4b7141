#include "battle/combat/held_events_system.h"

#include "ecs/contexts.h"

namespace qx {

void HeldEventsSystem::Execute() {
  for (const auto& apply : std::exchange(_contexts.game.heldEvents, {})) {
    Guarded(typeid(*this), apply);
  }
}

}  // namespace qx
