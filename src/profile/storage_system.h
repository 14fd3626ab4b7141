// Refills the storage from which PvP battles pay battle-pass points, one period after another.
#pragma once

#include "ecs/contexts.h"

namespace qx {

class StorageSystem : public System {
 public:
  explicit StorageSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  Contexts& _contexts;
};

}  // namespace qx
