// A battle whose decks, type, mode and monster skills are drawn from the test's parameter. Any 16
// parameters in a row have every tower effect in their decks.
#pragma once

#include "battle/core/battle_fixture.h"
#include "battle/core/master_battle.h"

namespace qx {

class RandomBattleFixture : public BattleFixture, public testing::WithParamInterface<int> {
 protected:
  RandomBattleFixture();

  // A merge, a build or a grade-up, which the rules may well refuse.
  void MakeAnyInput(MasterBattle& master, bool player);
  // A tower with one effect. The index counts through all of them, and round again.
  Ref<LibTower> AddKind(std::size_t index);
  Ref<LibMonsterLogic> AnySkill();

  Random random{static_cast<std::uint64_t>(GetParam())};

 private:
  void ChooseDecks();
  void ChooseRules();
  void ChooseWaves();
};

}  // namespace qx
