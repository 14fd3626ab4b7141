// A battle whose decks, type, mode and monster skills are drawn from the test's parameter. Any 16
// parameters in a row have every tower effect in their decks, and every skill in their monsters.
#pragma once

#include "battle/core/battle_fixture.h"
#include "battle/core/master_battle.h"

namespace qx {

class RandomBattleFixture : public BattleFixture, public testing::WithParamInterface<int> {
 public:
  // Every logic but walking and the draw between two.
  static constexpr int kSkillCount = 21;
  // Monsters with skills in each wave.
  static constexpr int kSkilledMonsters = 4;
  // So many parameters in a row give the first skills of those monsters every skill.
  static constexpr int kSeedsWithEverySkill =
      (kSkillCount + kSkilledMonsters - 1) / kSkilledMonsters;

 protected:
  RandomBattleFixture();

  // A merge, a build or a grade-up, which the rules may well refuse.
  void MakeAnyInput(MasterBattle& master, bool player);
  // A tower with one effect. The index counts through all of them, and round again.
  Ref<LibTower> AddKind(std::size_t index);
  Ref<LibMonsterLogic> AnySkill();
  // A monster's skill. The index counts through all of them, and round again.
  static Ref<LibMonsterLogic> Skill(std::size_t index);
  // The battle's mode, with modifiers that make it tell.
  void UseMode(BattleMode mode);
  static constexpr int kModeCount = 8;

  Random random{static_cast<std::uint64_t>(GetParam())};

 private:
  void ChooseDecks();
  void ChooseRules();
  void ChooseWaves();
};

}  // namespace qx
