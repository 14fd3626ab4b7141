/*
 * Builds bullet entities in three steps: Launch creates one at its owner's position and copies the
 * owner's state, one of the aiming functions gives it a monster or a point, and Load adds the rest
 * and its side. Aiming reads the position that Launch sets, so it has to come second. CreateBullet
 * starts from a tower and CreateRebound from an earlier bullet, which then counts as the owner.
 */
#include "battle/combat/bullet_extension.h"

#include "battle/core/angles.h"
#include "battle/core/effects.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"

namespace qx::BulletExtension {
namespace {

// A bullet keeps its owner's tier, counters and buffs of the moment of the shot.
GameEntity& Launch(Contexts& contexts, int nid, const GameEntity& owner,
                   const BulletComponent& kind, float delay) {
  // Checked before the entity is created, so that a taken id leaves no half-made bullet behind.
  Check(!Rules::FindByNid(contexts, nid), "The network id {} of a new bullet is taken", nid);
  const float startScale = kind.lib->startScale;
  GameEntity& bullet = contexts.game.CreateEntity();
  bullet.AddNetworkId(nid);
  bullet.AddBullet(kind.lib, kind.libTower, kind.progressId);
  bullet.SetVisible(true);
  bullet.AddOwner(owner.networkId().value);
  bullet.AddPosition(owner.position().value);
  bullet.AddStartPosition(owner.position().value);
  bullet.AddScale(startScale);
  bullet.AddMoveDistance(0);
  bullet.AddDelay(delay);
  bullet.AddTier(owner.tier().value);
  bullet.AddShotNum(owner.shotNum().value);
  bullet.AddTargetShotNum(owner.targetShotNum().value);
  // A buff that the owner lacks is stored as 0, so the hit can read these three without asking
  // whether they exist.
  bullet.AddKillChanceUp(owner.hasKillChanceUp() ? owner.killChanceUp().chance : 0);
  bullet.AddAttackDmgUp(owner.hasAttackDmgUp() ? owner.attackDmgUp().effectValue : 0);
  bullet.AddChainAttackPercent(owner.hasChainAttackPercent() ? owner.chainAttackPercent().value
                                                             : 0);
  return bullet;
}

void Aim(GameEntity& bullet, Vec2 point, float height) {
  const Vec2 way = point - bullet.position().value;
  bullet.AddTargetPosition(point, height);
  // Measured once, at launch, so a target that moves on does not change the distance that damage
  // may depend on.
  bullet.AddAttackDistance(way.magnitude());
  if (bullet.bullet().lib->rotate) {
    bullet.AddRotation(FacingAngle(way));
  }
}

void AimAtMonster(GameEntity& bullet, const GameEntity& monster) {
  bullet.AddTarget(monster.id().value);
  Aim(bullet, monster.position().value, monster.monster().lib->height);
  bullet.AddToPosition({});
}

// No target is set here, so a bullet of a type that follows monsters expires in flight instead of
// reaching the point.
void AimAtPoint(GameEntity& bullet, Vec2 point) {
  Aim(bullet, point, 0);
  bullet.AddToPosition(point);
}

void Load(GameEntity& bullet, float pathDistance, float pottl, bool crit, bool special,
          bool player) {
  bullet.AddPathDistance(pathDistance);
  bullet.AddPathObjectTtl(pottl);
  bullet.SetCrit(crit);
  bullet.SetSpecial(special);
  Side::Assign(bullet, player);
}

}  // namespace

GameEntity& CreateBullet(Contexts& contexts, int nid, const GameEntity& owner,
                         const GameEntity* target, float pathDistance, float delay, bool crit,
                         bool special, float pottl, bool reversePlayer) {
  const TowerComponent& tower = owner.tower();
  const Ref<LibBullet>& lib = special ? tower.libSpecialBullet : tower.libBullet;
  // The flag flips the side: a player's tower with reversePlayer gives a bullet of the other side,
  // whose path is then used for the point below.
  const bool player = owner.isPlayer() != reversePlayer;

  GameEntity& bullet = Launch(contexts, nid, owner, {lib, tower.lib, tower.progressId}, delay);
  if (target) {
    AimAtMonster(bullet, *target);
  } else {
    AimAtPoint(bullet, Side::PathPoint(contexts, player, pathDistance));
  }
  Load(bullet, pathDistance, pottl, crit, special, player);
  // The effect appears on the target when the bullet is made, not when it arrives.
  if (target && !lib->targetHitEffectAsset.isBlank()) {
    EffectExtension::ShowAt(contexts, StringHash(lib->targetHitEffectAsset), *target);
  }
  return bullet;
}

GameEntity& CreateRebound(Contexts& contexts, int nid, const GameEntity& oldBullet,
                          const GameEntity* target) {
  // The delay is carried over as it stands. In a bullet that has already flown it is below zero,
  // so the new one sets off at its next move.
  GameEntity& bullet =
      Launch(contexts, nid, oldBullet, oldBullet.bullet(), oldBullet.delay().value);
  // The owner is now a bullet, so the tower that fired first is recorded separately.
  bullet.AddFiringTower(TowerExtension::FiringTowerNid(oldBullet));
  if (target) {
    AimAtMonster(bullet, *target);
  } else {
    // Whatever its type, it then ends where it is.
    AimAtPoint(bullet, oldBullet.position().value);
  }
  Load(bullet, 0, oldBullet.pathObjectTtl().value, oldBullet.isCrit(), oldBullet.isSpecial(),
       oldBullet.isPlayer());
  return bullet;
}

void BulletDestroy(GameEntity& bullet) {
  // Sets a flag and leaves the entity in place, so a caller can do this while it loops over
  // bullets.
  bullet.SetDestroyed(true);
}

bool CrossesOver(const Contexts& contexts, const GameEntity& tower, bool special) {
  return special && IsPvpLike(Rules::Battle(contexts).type) &&
         TowerExtension::HasEffect(TowerExtension::KindOf(contexts, tower),
                                   TowerEffectType::FACTORY);
}

}  // namespace qx::BulletExtension
