/*
 * Empties a queue of held events by running those that are due and putting the rest back in order.
 */
#include "battle/combat/held_events_system.h"

#include <iterator>

#include "ecs/contexts.h"

namespace qx {

void HeldEventsSystem::Execute() {
  ApplyDue(_contexts, _queue, _contexts.game.played.stepEnd);
}

void HeldEventsSystem::ApplyNow(Contexts& contexts, HeldEvents GameContext::* queue) {
  // The queue is emptied first, so an event that queues another does not change the list being
  // walked.
  for (const HeldEvent& held : std::exchange(contexts.game.*queue, {})) {
    Guarded(typeid(HeldEventsSystem), held.apply);
  }
}

void HeldEventsSystem::ApplyDue(Contexts& contexts, HeldEvents GameContext::* queue,
                                float reached) {
  HeldEvents waiting;
  for (HeldEvent& held : std::exchange(contexts.game.*queue, {})) {
    if (held.due <= reached) {
      Guarded(typeid(HeldEventsSystem), held.apply);
    } else {
      waiting.push_back(std::move(held));
    }
  }
  // Events queued by those just applied go behind the ones still waiting.
  HeldEvents& queued = contexts.game.*queue;
  std::move(queued.begin(), queued.end(), std::back_inserter(waiting));
  queued = std::move(waiting);
}

}  // namespace qx
