// Making bullets.
#pragma once

namespace qx {

class GameEntity;
struct Contexts;

namespace BulletExtension {

// For any peer. Without a target it flies to `pathDistance` on its tower's path, or with
// `reversePlayer` on the other side's. `pottl` is the lifetime of the object that it leaves.
GameEntity& CreateBullet(Contexts& contexts, int nid, GameEntity& owner, GameEntity* target,
                         float pathDistance, float delay, bool crit, bool special, float pottl,
                         bool reversePlayer);

}  // namespace BulletExtension
}  // namespace qx
