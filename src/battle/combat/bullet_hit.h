// What a bullet does when it arrives, as the master decides it.
#pragma once

#include "engine/base/list.h"

namespace qx {

class GameEntity;
class KindStats;
struct Contexts;

namespace BulletExtension {

// Deals the damage, applies the kind's effects and leaves the bullet's path object and monster.
// `monsters` are those that its side may shoot at, the furthest along the path first.
void ResolveHit(Contexts& contexts, GameEntity& bullet, const KindStats& kind,
                const List<GameEntity*>& monsters);

}  // namespace BulletExtension
}  // namespace qx
