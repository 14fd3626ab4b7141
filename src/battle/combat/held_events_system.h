// On a client: applies the server's events that the master made as its shots hit or after, at that
// point of the frame. No position travels, so a stun or a catch that a client applied before its
// monsters' step would cost that step, and the monster would stay behind the master's for good; a
// kill would be booked a step early, and a monster that a shot leaves would walk one step ahead.
// Nor may the auras, which come between, find a monster where the master's did not. On the master:
// applies its monsters' clears at that point, where a client applies them and what they release.
#pragma once

#include <functional>
#include <vector>

#include "ecs/game/game_context.h"
#include "engine/ecs/system.h"

namespace qx {

struct Contexts;

using HeldEvents = std::vector<HeldEvent>;

class HeldEventsSystem : public System {
 public:
  // Applies the events of one of the game context's queues.
  explicit HeldEventsSystem(Contexts& contexts,
                            HeldEvents GameContext::* queue = &GameContext::heldEvents)
      : _contexts(contexts), _queue(queue) {}

  // Also while the battle stands still, so that none waits for a later frame. On a client, only
  // those whose step of the master's the client's current step has reached the end of.
  void Execute() override;

  // Applies them at once, as when the battle goes on before the frame's point.
  static void ApplyNow(Contexts& contexts, HeldEvents GameContext::* queue);
  // Applies those due by the battle time `reached`, and keeps the others in their order.
  static void ApplyDue(Contexts& contexts, HeldEvents GameContext::* queue, float reached);

 private:
  Contexts& _contexts;
  HeldEvents GameContext::* _queue;
};

}  // namespace qx
