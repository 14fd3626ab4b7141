// The battle fixture, with towers put straight on their cells.
#pragma once

#include "battle/core/battle_fixture.h"
#include "battle/core/tower_inputs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/core/towers.h"

namespace qx {

class TowerFixture : public BattleFixture {
 protected:
  // Skips the build request, so a test picks the cell and tier itself. The kind must be in that
  // side's deck, as the result of the lookup is dereferenced unchecked. Ids count up from 1000
  // across both sides.
  GameEntity& Put(int kind, Vec2Int cell, int tier = 0, bool player = true) {
    return ProgressExtension::BuildTowerBase(contexts, _nextNid++, cell,
                                             *Side::FindKind(contexts, player, kind), tier, player);
  }
  GameEntity* At(Vec2Int cell, bool player = true) const {
    return TowerExtension::TowerAt(contexts, cell, player);
  }
  static int Nid(const GameEntity& entity) { return entity.networkId().value; }

  // The request is always the player's, even if `from` belongs to the enemy.
  bool Drop(const GameEntity& from, const GameEntity& to) {
    return TowerInputs::Merge(contexts, {Nid(from), Nid(to)}, true);
  }
  // Each call makes a new system, so only the contexts carry state over.
  void UpdateTowers(float delta) {
    TowerUpdateSysyem system(contexts);
    Run(system, delta);
  }

 private:
  int _nextNid = 1000;
};

}  // namespace qx
