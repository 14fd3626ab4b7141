/*
 * Turns a decision to shoot into a bullet, an attack animation and a record for the other peers.
 * The master's forms draw a network id, act on their own entities and send the record; the forms
 * that take a record look the entities up by network id and go through the same helpers. The
 * tower's aim and its shot counters are kept here too, and TowerLastTarget ties them together by
 * restarting the count for the target.
 */
#include "battle/combat/tower_attack.h"

#include "battle/combat/bullet_extension.h"
#include "battle/combat/monster_extension.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_tower.h"
#include "data/player/battle_side.h"
#include "data/wire/tower_events.h"

namespace qx::TowerExtension {
namespace {

using NetworkExtension::NextNetworkId;
using NetworkExtension::SendCommand;

// The first counter starts again whenever TowerLastTarget is called; the second runs on through
// all targets.
void CountShot(GameEntity& owner) {
  ++owner.targetShotNum().value;
  ++owner.shotNum().value;
}

float BulletDelay(const GameEntity& tower, bool special, float speed) {
  const float delay = (special ? tower.tower().libSpecialBullet : tower.tower().libBullet)->delay;
  // A faster animation releases the bullet sooner: a delay of 0.4 at speed 2 becomes 0.2. A speed
  // of 0 or less leaves the delay unscaled, which also avoids a division by zero.
  return delay <= 0 ? 0 : speed > 0 ? delay / speed : delay;
}

// The index of the attack animation.
int GetTowerAttackTrigger(const GameEntity& tower, bool isSpecial) {
  return (tower.hasMechTower() && isSpecial) || (tower.hasWind() && tower.towerActive().value);
}

void Shoot(Contexts& contexts, GameEntity& tower, const GameEntity* target,
           const TowerAttackData& shot, int animation) {
  BulletExtension::CreateBullet(contexts, shot.bulletNid, tower, target, /*pathDistance=*/0,
                                BulletDelay(tower, shot.special, shot.speed), shot.crit,
                                shot.special,
                                /*pottl=*/0, /*reversePlayer=*/false);
  tower.ReplaceAttackTrigger(animation, shot.speed);
}

void ShootAtPath(Contexts& contexts, GameEntity& tower, const TowerAttackPathData& shot,
                 bool invertPath) {
  BulletExtension::CreateBullet(contexts, shot.bulletNid, tower, nullptr, shot.pathDistance,
                                BulletDelay(tower, shot.special, shot.speed), shot.crit,
                                shot.special, shot.pathObjectTtl, invertPath);
  tower.ReplaceAttackTrigger(shot.special, shot.speed);
}

}  // namespace

float GetTowerCritChance(const Contexts& contexts, const GameEntity* tower,
                         const ProgressEntity& progress) {
  if (!tower) {
    return 0;
  }
  // Of these two boosts only the larger counts: 0.1 from a neighbour and 0.05 from a banner add
  // 0.1 to the tower's own chance and the side's buff. The sum is not capped here.
  const float neighbour = tower->hasCritChanceUp() ? tower->critChanceUp().chance : 0;
  const float banner = tower->hasCyberBannerBoost() ? tower->cyberBannerBoost().critChanceUp : 0;
  return CalcStat(&progress, tower->tier().value, *tower->tower().lib->critChance) +
         Side::Buffs(contexts, tower->isPlayer()).CritChanceBuff + std::max(neighbour, banner);
}

void TowerAttack(Contexts& contexts, GameEntity& owner, GameEntity& target, float speed, bool crit,
                 bool special) {
  // Built first, so that the bullet made here and the one made from the record carry the same id.
  // Both branches below send it, and the receiver picks its branch by its own owner.
  const TowerAttackData shot{NextNetworkId(contexts),
                             owner.networkId().value,
                             target.networkId().value,
                             speed,
                             crit,
                             special};
  if (owner.hasBullet()) {
    BulletExtension::CreateRebound(contexts, shot.bulletNid, owner, &target);
  } else {
    CountShot(owner);
    Shoot(contexts, owner, &target, shot, /*animation=*/0);
  }
  SendCommand(contexts, shot);
}

void TowerAttack(Contexts& contexts, const TowerAttackData& data) {
  GameEntity* owner = Rules::FindByNid(contexts, data.ownerNid);
  if (!owner) {
    return;
  }
  // May be null when the monster is already gone on this peer. The shot is still played, and the
  // tower then aims at nothing.
  const GameEntity* target = MonsterExtension::FindMonster(contexts, data.targetNid);
  // As on the master, a rebound counts no shot of the bullet that it leaves.
  if (owner->hasBullet()) {
    BulletExtension::CreateRebound(contexts, data.bulletNid, *owner, target);
    return;
  }
  CountShot(*owner);
  TowerLastTarget(contexts, *owner, target, 0);
  Shoot(contexts, *owner, target, data, GetTowerAttackTrigger(*owner, data.special));
}

void TowerAttackPath(Contexts& contexts, GameEntity& owner, float pathDistance, float speed,
                     bool crit, bool special, float pottl, bool invertPath) {
  // The record does not carry invertPath. The receiving form works it out with CrossesOver, so the
  // two must agree on which path a shot goes to.
  const TowerAttackPathData shot{
      NextNetworkId(contexts), owner.networkId().value, speed, crit, special, pottl, pathDistance};
  CountShot(owner);
  ShootAtPath(contexts, owner, shot, invertPath);
  SendCommand(contexts, shot);
}

void TowerAttackPath(Contexts& contexts, const TowerAttackPathData& data) {
  if (GameEntity* owner = Rules::FindByNid(contexts, data.ownerNid)) {
    // As the master's shot at the path, it leaves the tower's aim as it was.
    CountShot(*owner);
    ShootAtPath(contexts, *owner, data,
                BulletExtension::CrossesOver(contexts, *owner, data.special));
  }
}

// Stores the entity's own id, while records carry network ids. The count restarts even if the
// target is the same, so a caller that wants to keep it must call only on a change.
void TowerLastTarget(Contexts&, GameEntity& tower, const GameEntity* target, float battleTime) {
  tower.ReplaceTowerLastTarget(target ? target->id().value : kNoId, battleTime);
  tower.targetShotNum().value = 0;
}

void TowerLoseTarget(Contexts& contexts, GameEntity& tower) {
  TowerLastTarget(contexts, tower, nullptr, 0);
  SendCommand(contexts, TowerLoseTargetData{tower.networkId().value});
}

void TowerLoseTarget(Contexts& contexts, const TowerLoseTargetData& data) {
  if (GameEntity* tower = FindTower(contexts, data.tnid)) {
    TowerLastTarget(contexts, *tower, nullptr, 0);
  }
}

void MonsterVpAbsorbe(Contexts& contexts, GameEntity& monster, bool absorbe) {
  monster.SetVpAbsorbeTarget(absorbe);
  SendCommand(contexts, MonsterVpAbsorbeData{monster.networkId().value, absorbe});
}

void MonsterVpAbsorbe(Contexts& contexts, const MonsterVpAbsorbeData& data) {
  if (GameEntity* monster = MonsterExtension::FindMonster(contexts, data.monsterNid)) {
    monster->SetVpAbsorbeTarget(data.absorbe);
  }
}

}  // namespace qx::TowerExtension
