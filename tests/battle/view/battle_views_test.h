// A client in its battle scene, where a test builds towers and spawns monsters by hand.
#pragma once

#include "battle/combat/monster_extension.h"
#include "battle/core/tower_operations.h"
#include "battle/net/client_battle_test.h"
#include "battle/view/view.h"
#include "data/battle/lib_monster.h"

namespace qx {

// Starts the first tutorial battle and waits until its scene has loaded. Prepare runs between the
// base set-up and the start of the battle, so a derived fixture can still change there what
// loading reads.
class BattleViewsTest : public ClientBattleTest {
 protected:
  void SetUp() override {
    ClientBattleTest::SetUp();
    Prepare();
    StartBattle(library->globals->firstTutorialBattleId);
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
  }

  // Before the battle and its views are loaded.
  virtual void Prepare() {}

  // The count falls after the comparison, so a count of 2 is tested as 2, 1 and 0, and the third
  // test ends the wait.
  void Frames(int count = 2) {
    Await([&] { return count-- == 0; });
  }
  // The kind is an index into that side's deck, not the id of a tower.
  GameEntity& BuildTower(Vec2Int cell, int kind, std::uint16_t tier, bool player = true) {
    const auto& deck = player ? contexts().progress.deckProgressPlayer().towers
                              : contexts().progress.deckProgressEnemy().towers;
    return ProgressExtension::BuildTowerBase(contexts(), ++_nid, cell, *deck[kind], tier, player);
  }
  GameEntity& SpawnMonster(float distance = 0, bool player = true, int id = 1) {
    return MonsterExtension::CreateMonster(contexts(), ++_nid, library->GetMonster(id), 100, 100,
                                           player, false, distance, 0);
  }
  static Node& NodeOf(const GameEntity& entity) { return entity.view().value->node(); }
  static bool Shows(const Node& view, std::string_view part) {
    return view.Find(part)->activeInTree();
  }

 private:
  // Counted up before use, so the first entity made by hand gets 1001.
  int _nid = 1000;
};

}  // namespace qx
