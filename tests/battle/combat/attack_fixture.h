// The monster fixture, with what shots need.
#pragma once

#include "battle/combat/bullet_systems.h"
#include "battle/combat/monster_fixture.h"
#include "battle/combat/tower_attack.h"

namespace qx {

// Puts monsters at chosen path distances, fires real tower attacks at them and reads how much
// health they lost. Shoot both fires and lands a bullet, so a test that must act while the bullet
// flies calls TowerAttack itself and then Land.
class AttackFixture : public MonsterFixture {
 protected:
  GameEntity& SpawnAt(float distance, float health = 1000, int kind = kMonster,
                      bool player = true) {
    // The health is passed both as current and as maximum, so Lost starts from 0.
    return MonsterExtension::CreateMonster(contexts, NetworkExtension::NextNetworkId(contexts),
                                           library->GetMonster(kind), health, health, player, false,
                                           distance, 0);
  }

  // Makes both bullets of a tower kind lay an object that reaches half a unit.
  Ref<LibPathObject> GiveObject(int towerId, PathObjectLogicType logic,
                                BulletType type = BulletType::MOVABLE) {
    const Ref<LibPathObject> object = AddPathObject(logic, 0.5f);
    const Ref<LibBullet> bullet = AddBullet(type);
    bullet->pathObjectId = object->id;
    library->GetTower(towerId)->bulletId = bullet->id;
    library->GetTower(towerId)->specialBulletId = bullet->id;
    return object;
  }

  template <class S>
  void Step(float delta) {
    S system(contexts);
    Run(system, delta);
  }

  // Lets every bullet arrive and hit.
  void Land() {
    // The move step must come first, since a bullet hits once it has arrived. Ten seconds covers
    // the flights in these tests, and the hit itself needs no time.
    Step<BulletMoveSystem>(10);
    Step<BulletAttackSystem>(0);
  }
  void Shoot(GameEntity& tower, GameEntity& target, bool crit = false, bool special = false) {
    TowerExtension::TowerAttack(contexts, tower, target, 0, crit, special);
    Land();
  }

  List<GameEntity*> All(ComponentId<GameEntity> component) const {
    return game.GetGroup(component).GetEntities();
  }
  static float Lost(const GameEntity& monster) {
    return monster.health().max - monster.health().current;
  }
};

}  // namespace qx
