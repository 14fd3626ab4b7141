// Sends the friend requests of the invite links that the player followed, once the tutorial is
// behind the player and the friends lists and the push channel are there.
#pragma once

#include "ecs/contexts.h"
#include "engine/ecs/system.h"

namespace qx {

class FriendAddSystem : public System {
 public:
  explicit FriendAddSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  bool isReady() const;

  Contexts& _contexts;
};

}  // namespace qx
