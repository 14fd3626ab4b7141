/*
 * Moves bullets and settles their arrival. BulletMoveSystem counts down the launch delay, flies
 * the bullet and flags it once it arrives; BulletAttackSystem acts on that flag, resolves the hit
 * on the master and spends the bullet on every peer. A death timer on a bullet takes it out of the
 * hit logic and lets it fade.
 */
#include "battle/combat/bullet_systems.h"

#include "battle/combat/bullet_extension.h"
#include "battle/combat/bullet_hit.h"
#include "battle/combat/kind_stats.h"
#include "battle/core/angles.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "data/battle/lib_bullet.h"

namespace qx {
namespace {

// Nearer to its aim than the root of this, a bullet has arrived.
constexpr float kArrivalSqrDistance = 1e-10f;

void FadeOut(GameEntity& bullet, float delta) {
  float& delay = bullet.death().delay;
  delay -= delta;
  if (delay <= 0) {
    BulletExtension::BulletDestroy(bullet);
  }
}

// A beam stays for a while; the others are gone at once.
void Spend(Contexts& contexts, GameEntity& bullet, const KindStats& kind) {
  const LibBullet& lib = *bullet.bullet().lib;
  if (lib.type == BulletType::STATIC) {
    // The timer also stops the beam from hitting again, because the attack pass looks for it
    // before the arrival flag.
    bullet.ReplaceDeath(lib.duration);
    return;
  }
  if (kind.Has(TowerEffectType::NUCLEAR)) {
    SoundExtension::PlaySound(contexts, lib.hitSoundAsset);
  }
  BulletExtension::BulletDestroy(bullet);
}

void BulletMove(GameEntity& bullet, const LibBullet& lib, Vec2 aim, float delta) {
  const Vec2 way = aim - bullet.position().value;
  if (lib.rotate) {
    bullet.ReplaceRotation(FacingAngle(way));
  }
  const float left = way.magnitude();
  const float step = delta * lib.speed;
  // The last step lands exactly on the aim: with 0.3 left and a step of 0.5 the bullet does not
  // overshoot. The test for 0 keeps the division defined.
  const Vec2 position =
      left <= step || left == 0 ? aim : bullet.position().value + way / left * step;
  bullet.ReplacePosition(position);

  const Vec2 start = bullet.startPosition().value;
  const float whole = Distance(aim, start);
  // The share of the way is taken against the present aim, so it can fall or pass 1 while a target
  // moves. A flight of no length counts as complete.
  bullet.moveDistance().value = whole > 0 ? Distance(position, start) / whole : 1;
  if ((aim - position).sqrMagnitude() < kArrivalSqrDistance) {
    bullet.SetBulletDamage(true);
  }
}

void Fly(const Contexts& contexts, GameEntity& bullet, float delta) {
  const LibBullet& lib = *bullet.bullet().lib;
  if (lib.type == BulletType::TO_POINT) {
    BulletMove(bullet, lib, bullet.toPosition().value, delta);
    return;
  }
  const GameEntity* target =
      bullet.hasTarget() ? Rules::FindById(contexts, bullet.target().value) : nullptr;
  if (!target) {
    // Set once, so a fading beam keeps its remaining time. The delay is below zero by now, so
    // other bullets end at the next attack pass.
    if (!bullet.hasDeath()) {
      bullet.AddDeath(bullet.delay().value);
    }
  } else if (lib.type == BulletType::STATIC) {
    bullet.SetBulletDamage(true);
  } else {
    BulletMove(bullet, lib, target->position().value, delta);
  }
}

}  // namespace

BulletAttackSystem::BulletAttackSystem(Contexts& contexts)
    : _contexts(contexts), _bullets(contexts, GameMatcher::Bullet) {}

void BulletAttackSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    for (const bool player : kSides) {
      UpdateBulletsAttack(player);
    }
  }
}

void BulletAttackSystem::UpdateBulletsAttack(bool player) {
  bool monstersListed = false;
  for (GameEntity& bullet : _bullets[player]) {
    if (bullet.hasDeath()) {
      FadeOut(bullet, Rules::Delta(_contexts));
      continue;
    }
    const auto kind = bullet.isBulletDamage() ? KindStats::Of(_contexts, bullet) : std::nullopt;
    // A bullet that has arrived but has no kind stats is left as it is and tried again in the next
    // frame.
    if (!kind) {
      continue;
    }
    if (NetworkExtension::IsMaster(_contexts)) {
      // The list is built at the first hit of the side and shared by its later hits in this frame;
      // a frame without hits builds none.
      if (!std::exchange(monstersListed, true)) {
        TowerExtension::GetMonsters(_contexts, _monsters, player);
      }
      // A hit that fails on the game data is spent too, or it would repeat in every frame.
      Guarded("Bullet hit",
              [&] { BulletExtension::ResolveHit(_contexts, bullet, *kind, _monsters); });
    }
    Spend(_contexts, bullet, *kind);
  }
}

BulletMoveSystem::BulletMoveSystem(Contexts& contexts)
    : _contexts(contexts), _bullets(contexts, GameMatcher::Bullet) {}

void BulletMoveSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    for (const bool player : kSides) {
      UpdateBulletsMove(player);
    }
  }
}

void BulletMoveSystem::UpdateBulletsMove(bool player) {
  const float delta = Rules::Delta(_contexts);
  for (GameEntity& bullet : _bullets[player]) {
    float& delay = bullet.delay().value;
    delay -= delta;
    // A delay of exactly 0 still waits: from 0.5 with frames of 0.25, the bullet leaves in the
    // third frame, and flies for that whole frame.
    if (delay >= 0) {
      continue;
    }
    if (bullet.scale().value < 1) {
      bullet.ReplaceScale(1);
    }
    Fly(_contexts, bullet, delta);
  }
}

}  // namespace qx
