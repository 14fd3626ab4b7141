// The rule variants of a library battle. Most only leave a component for other rules to read; the
// two that act over time are run by `BattleModeSystem`.
#pragma once

#include "ecs/contexts.h"
#include "engine/ecs/system.h"

namespace qx {

namespace BattleModeExtensions {

void ApplyModes(Contexts& contexts, const LibBattle& battle);
void InitModesStartParams(Contexts& contexts);

}  // namespace BattleModeExtensions

// Acts on the master only.
class BattleModeSystem : public System {
 public:
  explicit BattleModeSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  void UpdateModes();
  void UpdateRandomTowerMode(RandomTowerModeComponent& mode);
  void ApplyRandomTowerModeEffect(int count, bool player);
  void ApplyTierForKill(bool player);

  Contexts& _contexts;
};

}  // namespace qx
