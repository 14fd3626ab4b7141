#include "battle/combat/bullet_extension.h"

#include "battle/core/side.h"

namespace qx::BulletExtension {

GameEntity& CreateBullet(Contexts& contexts, int nid, GameEntity& owner, GameEntity* target, float,
                         float, bool, bool, float, bool reversePlayer) {
  // PENDING: all other components of a bullet
  GameEntity& bullet = contexts.game.CreateEntity();
  bullet.AddNetworkId(nid);
  const TowerComponent& tower = owner.tower();
  bullet.AddBullet(tower.libBullet, tower.lib, tower.progressId);
  Side::Assign(bullet, owner.isPlayer() != reversePlayer);
  if (target) {
    bullet.AddTarget(target->id().value);
  }
  return bullet;
}

}  // namespace qx::BulletExtension
