// Measures the round trip to the battle server while a battle runs.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct BattlePingData;

class PingSystem : public System {
 public:
  explicit PingSystem(Contexts& contexts) : _contexts(contexts) {}

  void Initialize() override;
  void Execute() override;

  static void OnEcho(GlobalContext& global, const BattlePingData& echo);

 private:
  Contexts& _contexts;
};

}  // namespace qx
