// The bot. On the master it plays the enemy of a bot battle and, with the global `AutoBattle`, the
// local side: at random intervals it makes one move, by the library's priority lists.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

struct Contexts;

class AiSystem : public System {
 public:
  explicit AiSystem(Contexts& contexts) : _contexts(contexts) {}
  void Execute() override;

 private:
  bool Plays(bool player) const;

  Contexts& _contexts;
};

}  // namespace qx
