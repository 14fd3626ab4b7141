// The shots of towers.
#pragma once

namespace qx {

class GameEntity;
struct Contexts;

namespace TowerExtension {

// The master's shot at a point of the path. `pottl` is the lifetime of the object that it leaves.
void TowerAttackPath(Contexts& contexts, GameEntity& owner, float pathDistance, float speed,
                     bool crit, bool special, float pottl, bool invertPath);

// Records the tower's target, or none.
void TowerLastTarget(Contexts& contexts, GameEntity& tower, GameEntity* target, float battleTime);

}  // namespace TowerExtension
}  // namespace qx
