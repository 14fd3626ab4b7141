// On a client: applies the server's events that the master made after its monsters had walked, at
// that point of the frame. No position travels, so a stun or a catch that a client applied before
// its monsters' step would cost that step, and the monster would stay behind the master's for good.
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
