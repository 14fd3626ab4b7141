// The tower fixture, with monsters put straight on their path.
#pragma once

#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_logic_system.h"
#include "battle/core/tower_fixture.h"

namespace qx {

// Spawns monsters through the extension and steps their logic. Systems for stuns, poison or auras
// do not run in Live, so a test that needs them runs them itself.
class MonsterFixture : public TowerFixture {
 protected:
  // With 100 health, worth 15 vital power.
  GameEntity& Spawn(int kind = kMonster, bool player = true) {
    return *MonsterExtension::MonsterSpawn(contexts, library->GetMonster(kind), 100, 100, player,
                                           false, 15, 1001, false);
  }
  GameEntity& SpawnWith(List<Ref<LibMonsterLogic>> logics, MonsterLogicUpdateType order = {},
                        bool player = true) {
    // A fresh kind for each call, so that logics set here do not reach monsters of other kinds.
    const Ref<LibMonster> lib = AddMonster();
    lib->logics = std::move(logics);
    lib->logicUpdateType = order;
    return Spawn(lib->id, player);
  }
  void Hit(GameEntity& monster, float damage, MonsterDamageFlags flags = {}) {
    // Damage is credited to the library's tower 2, which need not stand on the field.
    MonsterExtension::MonsterDamage(contexts, library->GetTower(2), nullptr, monster, damage, flags,
                                    true);
  }
  static bool Shows(const GameEntity& monster, MonsterEffectState effect) {
    return HasFlag(monster.monsterEffectState().value, effect);
  }

  // In frames of a quarter second.
  void Live(float seconds) {
    MonsterLogicSystem system(contexts);
    // Time is rounded up to whole frames: 0.3 plays two. Quarters are exact in floats, so no error
    // builds up.
    for (; seconds > 0; seconds -= 0.25f) {
      Run(system, 0.25f);
    }
  }
};

}  // namespace qx
