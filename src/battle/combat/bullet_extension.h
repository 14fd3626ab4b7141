// Making and ending bullets, on any peer. Both forms fail, and make nothing, when `nid` is taken.
#pragma once

namespace qx {

class GameEntity;
struct Contexts;

namespace BulletExtension {

// Without a target it flies to `pathDistance` on its tower's path, or with `reversePlayer` on the
// other side's. `pottl` is the lifetime of the object that it leaves.
GameEntity& CreateBullet(Contexts& contexts, int nid, const GameEntity& owner,
                         const GameEntity* target, float pathDistance, float delay, bool crit,
                         bool special, float pottl, bool reversePlayer);
// A bullet like `oldBullet` that starts where that one is.
GameEntity& CreateRebound(Contexts& contexts, int nid, const GameEntity& oldBullet,
                          const GameEntity* target);

// Ends a bullet on this peer alone: the others end theirs by the same rules.
void BulletDestroy(GameEntity& bullet);

// Whether a tower's shot crosses over to the opponent's path, as a factory's special shot does.
bool CrossesOver(const Contexts& contexts, const GameEntity& tower, bool special);

}  // namespace BulletExtension
}  // namespace qx
