#include "battle/combat/held_events_system.h"

#include "ecs/contexts.h"

namespace qx {

void HeldEventsSystem::Execute() {
  ApplyNow(_contexts, _queue);
}

void HeldEventsSystem::ApplyNow(Contexts& contexts, HeldEvents GameContext::* queue) {
  for (const HeldEvent& held : std::exchange(contexts.game.*queue, {})) {
    Guarded(typeid(HeldEventsSystem), held.apply);
  }
}

}  // namespace qx
