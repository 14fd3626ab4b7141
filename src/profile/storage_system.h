// Refills the storage from which PvP battles pay battle-pass points, one period after another.
#pragma once

#include <memory>

#include "ecs/contexts.h"

namespace qx {

class StorageSystem : public System {
 public:
  explicit StorageSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  Contexts& _contexts;
  // Answers in a row that found the server's period not yet ended, which each call shares.
  std::shared_ptr<int> _earlyAnswers = std::make_shared<int>(0);
};

}  // namespace qx
