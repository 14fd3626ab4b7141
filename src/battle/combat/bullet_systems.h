// A bullet's life on every peer: it waits, flies, and is resolved in the frame after its arrival.
#pragma once

#include "battle/combat/side_groups.h"
#include "engine/ecs/system.h"

namespace qx {

// Ends the bullets that have arrived. On the master they hit first.
class BulletAttackSystem : public System {
 public:
  explicit BulletAttackSystem(Contexts& contexts);
  void Execute() override;

 private:
  void UpdateBulletsAttack(bool player);

  Contexts& _contexts;
  SideGroups _bullets;
  List<GameEntity*> _monsters;
};

class BulletMoveSystem : public System {
 public:
  explicit BulletMoveSystem(Contexts& contexts);
  void Execute() override;

 private:
  void UpdateBulletsMove(bool player);

  Contexts& _contexts;
  SideGroups _bullets;
};

}  // namespace qx
