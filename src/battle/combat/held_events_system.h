// On a client: applies the server's events that the master made as its shots hit or after, at that
// point of the frame. No position travels, so a stun or a catch that a client applied before its
// monsters' step would cost that step, and the monster would stay behind the master's for good; a
// kill would be booked a step early, and a monster that a shot leaves would walk one step ahead.
// Nor may the auras, which come between, find a monster where the master's did not. On the master:
// applies its monsters' clears at that point, where a client applies them and what they release.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

struct Contexts;

class HeldEventsSystem : public System {
 public:
  explicit HeldEventsSystem(Contexts& contexts) : _contexts(contexts) {}

  // Also while the battle stands still, so that none waits for a later frame.
  void Execute() override;

 private:
  Contexts& _contexts;
};

}  // namespace qx
