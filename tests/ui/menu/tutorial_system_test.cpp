/*
 * Runs the tutorial system frame by frame on hand-built library data and checks which tutorials
 * start, advance, finish and get recorded. A test fills `library->tutorials`, raises signals or
 * changes states in `contexts`, calls `Frame`, then reads the running tutorial, the save lock and
 * the completed list. `SkipTutorials`, `ResetTutorial` and `OnBattleResult` are called without an
 * instance, yet their effect shows in the fixture's own contexts. Signals last one frame at the
 * longest, so they have to be raised just before the frame that is meant to see them.
 */
#include "ui/menu/tutorial_system.h"

#include <gtest/gtest.h>

#include "data/battle/battle_type.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_tutorial.h"
#include "ui/menu/tutorial_conditions.h"

namespace qx {
namespace {

// `children` matters to the logical types, which combine other conditions; the comparing and
// matching types read `parameters`.
Ref<LibCondition> Condition(ConditionType type, List<float> parameters = {},
                            List<Ref<LibCondition>> children = {}) {
  return Share(LibCondition{type, std::move(parameters), std::move(children)});
}

// The step waits until `condition` holds and only then acts and gives way to the next. If `skip`
// holds, the step is passed over without its effect. `ints` carries the amount for steps that set
// or add something.
Ref<LibTutorialStep> Step(TutorialStepType type, Ref<LibCondition> condition,
                          Ref<LibCondition> skip = {}, List<std::int32_t> ints = {}) {
  return Share(LibTutorialStep{.type = type,
                               .intParameters = std::move(ints),
                               .condition = std::move(condition),
                               .skipCondition = std::move(skip)});
}

// `condition` starts the tutorial, while `skip` has it recorded as completed without ever running.
// An empty `steps` list is allowed: such a tutorial is finished in the frame that starts it.
Ref<LibTutorial> Tutorial(int id, List<Ref<LibTutorialStep>> steps, Ref<LibCondition> condition,
                          Ref<LibCondition> skip = {}) {
  return Share(LibTutorial{.id = id,
                           .name = "Tutorial " + std::to_string(id),
                           .steps = std::move(steps),
                           .condition = std::move(condition),
                           .skipCondition = std::move(skip)});
}

// A connected client with a profile and no tutorial done, outside a loaded profile, so that a save
// sends nothing.
class TutorialTest : public testing::Test {
 protected:
  TutorialTest() {
    // The contexts and the tests share this one object, so tutorials put into `library` later are
    // seen by the system.
    contexts.global.SetLibrary(library);
    // Despite its name the value acts as a lock: the tests expect 1 while a tutorial runs and 0
    // once it has ended, been reset or been skipped.
    contexts.global.SetSaveEnabled(0);
    // Any state but BATTLE will do for recording a finished tutorial at once; in a running battle
    // the record waits for the result.
    contexts.global.SetGameState(GameState::NONE);
    contexts.global.SetSceneState(SceneState::BATTLE);
    contexts.network.SetConnected(true);
    // Nothing is completed and the battle counts are 0, which the battle count conditions below
    // rely on.
    contexts.profile.SetTutorial(List<int>::Empty(), 0, 0);
    contexts.profile.SetRank(3);
  }

  // Checking is not free of side effects: a condition that matches a signal takes it, so a second
  // call with the same condition can give another answer.
  bool Holds(const Ref<LibCondition>& condition) {
    return TutorialConditions::Check(contexts, *condition);
  }

  // `Cleanup` has to follow `Execute`, since it drops the signals that the conditions did not
  // take.
  void Frame() {
    system.Execute();
    system.Cleanup();
  }

  // A reference to the profile's own list, so a test can also clear it to make a tutorial
  // available again.
  List<int>& completed() { return contexts.profile.tutorial().completedTutorials; }
  int saveLock() { return contexts.global.saveEnabled().value; }

  Ref<LibraryData> library = MakeRef<LibraryData>();
  Contexts contexts;
  // Built from `contexts`, so it must stay declared after it.
  TutorialSystem system{contexts};
};

TEST_F(TutorialTest, ConditionsCompareCountsAndMatchStates) {
  using enum ConditionType;
  struct Case {
    Ref<LibCondition> condition;
    bool holds;
  };
  // For counts, the first parameter is the number compared with and the second picks the
  // comparison. With rank 3, {3, 0} and {3, 2} hold but {3, 1} does not; comparison 3 accepts rank
  // 3 against 2 and refuses 0 coop battles against 0. An AND without children holds and an OR
  // without children does not.
  const Case cases[] = {
      {Condition(ALWAYS), true},
      {Share(LibCondition{}), false},
      // The rank is 3.
      {Condition(PLAYER_RANK, {3, 0}), true},
      {Condition(PLAYER_RANK, {3, 1}), false},
      {Condition(PLAYER_RANK, {3, 2}), true},
      {Condition(PLAYER_RANK, {2, 3}), true},
      {Condition(PLAYER_RANK, {4, 4}), false},
      {Condition(PLAYER_RANK, {3, 7}), false},
      {Condition(PVP_BATTLE_NUM, {0, 0}), true},
      {Condition(COOP_BATTLE_NUM, {0, 3}), false},
      {Condition(SCENE, {2}), true},
      {Condition(SCENE, {1}), false},
      {Condition(GAME_STATE, {0}), true},
      {Condition(MAIN_MENU_TAB, {2}), false},
      {Condition(TUTORIAL_COMPLETED, {1}), false},
      // Outside a battle whatever the battle counts is false.
      {Condition(BATTLE_VP, {0, 4}), false},
      {Condition(MERGE_WAIT, {0, 4}), false},
      {Condition(PLAYER_HEALTH, {0, 4}), false},
      {Condition(LOGIC_AND), true},
      {Condition(LOGIC_OR), false},
      {Condition(LOGIC_AND, {}, {Condition(ALWAYS), Condition(NEVER)}), false},
      {Condition(LOGIC_OR, {}, {Condition(NEVER), Condition(ALWAYS)}), true},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Holds(test.condition), test.holds)
        << EnumName(test.condition->type) << " "
        << (test.condition->parameters.isNull() ? 0 : test.condition->parameters.count());
  }
}

TEST_F(TutorialTest, SignalsAreUsedUpAlsoByABranchThatIsNotNeeded) {
  contexts.global.SetTutorialDialogEnd(true);
  // ALWAYS already decides the OR, but the dialog signal must be taken as well. Stopping at the
  // first true child would leave it to satisfy a later DIALOG_WAIT.
  EXPECT_TRUE(
      Holds(Condition(ConditionType::LOGIC_OR, {},
                      {Condition(ConditionType::ALWAYS), Condition(ConditionType::DIALOG_WAIT)})));
  EXPECT_FALSE(contexts.global.isTutorialDialogEnd());
  EXPECT_FALSE(Holds(Condition(ConditionType::DIALOG_WAIT)));

  contexts.global.SetTutorialBattleStart(BattleType::COOP);
  // A battle start of the wrong type neither matches nor uses up the signal, so the condition for
  // COOP can still take it.
  EXPECT_FALSE(Holds(Condition(ConditionType::BATTLE_START, {0})));
  EXPECT_TRUE(contexts.global.hasTutorialBattleStart());
  EXPECT_TRUE(Holds(Condition(ConditionType::BATTLE_START, {1})));
  EXPECT_FALSE(contexts.global.hasTutorialBattleStart());

  // What no condition took is gone after the frame all the same.
  contexts.global.SetTutorialHighlightEnd(true);
  contexts.global.SetTutorialPupupHide(true);
  contexts.global.SetTutorialBattleStart(BattleType::PVP);
  // `Execute` is left out on purpose here: no condition gets a chance to take the signals, so only
  // the cleanup can have removed them.
  system.Cleanup();
  EXPECT_FALSE(contexts.global.isTutorialHighlightEnd());
  EXPECT_FALSE(contexts.global.isTutorialPupupHide());
  EXPECT_FALSE(contexts.global.hasTutorialBattleStart());
}

TEST_F(TutorialTest, StepsRunInOrderAndSkippedOnesDoNothing) {
  using enum ConditionType;
  using enum TutorialStepType;
  contexts.progress.SetPlayerVitalPower(100);
  contexts.progress.SetEnemyVitalPower(100);
  // Current health 3 of a maximum of 20. The step below asks for 50, which has to end at 20.
  contexts.progress.SetPlayerHealth(3, 20);
  contexts.progress.SetEnemyHealth(3, 20);
  contexts.progress.SetPlayerBuildCost(10);
  contexts.progress.SetEnemyBuildCost(10);
  library->tutorials = {
      Tutorial(1,
               {Step(NOTHING, Condition(DIALOG_WAIT)),
                Step(VP_PLAYER_SET, Condition(ALWAYS), Condition(ALWAYS), {7}),
                Step(HEALTH_SET_PLAYER, Condition(ALWAYS), {}, {50}),
                Step(VP_ENEMY_ADD, Condition(GAME_STATE, {2}), {}, {5})},
               Condition(BATTLE_START, {0})),
      // Waits for the first.
      Tutorial(2, {}, Condition(TUTORIAL_COMPLETED, {1})),
  };

  // No battle start has been signalled, and tutorial 2 waits for tutorial 1, so nothing may start.
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  contexts.global.SetTutorialBattleStart(BattleType::PVP);
  Frame();
  ASSERT_TRUE(TutorialSystem::IsTutorial());
  EXPECT_EQ(system.current()->id, 1);
  EXPECT_EQ(saveLock(), 1);
  EXPECT_EQ(system.stepIndex(), 0);

  contexts.global.SetTutorialDialogEnd(true);
  Frame();
  // One step a frame, however many of the next ones could go at once.
  EXPECT_EQ(system.stepIndex(), 1);
  // Passing over the skipped step takes a frame of its own: the index goes from 1 to 2 while the
  // health step has not acted yet.
  Frame();
  EXPECT_EQ(system.stepIndex(), 2);
  EXPECT_EQ(contexts.progress.playerHealth().current, 3);
  Frame();
  // The skipped step set nothing; the health shows within the side's maximum.
  EXPECT_EQ(contexts.progress.playerVitalPower().value, 100);
  EXPECT_EQ(contexts.progress.playerHealth().current, 20);
  EXPECT_EQ(system.stepIndex(), 3);

  // This makes the last step's GAME_STATE condition hold. It adds 5 to 100, and the tutorial ends
  // and releases the save in that same frame.
  contexts.global.ReplaceGameState(GameState::BATTLE);
  Frame();
  EXPECT_EQ(contexts.progress.enemyVitalPower().value, 105);
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  EXPECT_EQ(saveLock(), 0);
  // Finished in a battle that runs on: recorded with the battle's result.
  EXPECT_TRUE(completed().empty());
  // Tutorial 1 is over but not yet recorded, so tutorial 2 must not start either.
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  contexts.global.ReplaceGameState(GameState::WIN);
  TutorialSystem::OnBattleResult();
  EXPECT_EQ(completed(), (List<int>{1}));

  // The second, with no steps, ends where it starts.
  Frame();
  EXPECT_EQ(completed(), (List<int>{1, 2}));
  EXPECT_EQ(saveLock(), 0);
  EXPECT_TRUE(TutorialSystem::IsTutorialCompleted(contexts));
}

// A battle left before its result is begun anew, and the tutorial that it finished with it.
TEST_F(TutorialTest, ATutorialFinishedInABattleLeftBeforeItsEndComesAgain) {
  using enum ConditionType;
  library->tutorials = {Tutorial(1, {Step(TutorialStepType::NOTHING, Condition(DIALOG_WAIT))},
                                 Condition(BATTLE_START, {0}))};
  // Takes two frames: the first starts the tutorial on the battle signal, the second finishes its
  // only step on the dialog signal. The caller sets the game state beforehand, as that decides
  // when the end is recorded.
  const auto playToTheLastStep = [&] {
    contexts.global.SetTutorialBattleStart(BattleType::PVP);
    Frame();
    ASSERT_TRUE(TutorialSystem::IsTutorial());
    contexts.global.SetTutorialDialogEnd(true);
    Frame();
    ASSERT_FALSE(TutorialSystem::IsTutorial());
  };
  contexts.global.ReplaceGameState(GameState::BATTLE);
  playToTheLastStep();
  EXPECT_TRUE(completed().empty());
  EXPECT_EQ(saveLock(), 0);
  // Nothing starts it again within its battle.
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());

  // The next battle is its battle again.
  playToTheLastStep();
  EXPECT_TRUE(completed().empty());
  TutorialSystem::OnBattleResult();
  EXPECT_EQ(completed(), (List<int>{1}));
  // The pending record was used up by the first call; another result must not add the id twice.
  TutorialSystem::OnBattleResult();
  EXPECT_EQ(completed(), (List<int>{1}));
  contexts.global.SetTutorialBattleStart(BattleType::PVP);
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());

  // Outside a running battle, as after its result, the end is recorded at once.
  completed() = List<int>::Empty();
  // Emptying the list and resetting let the same tutorial start once more.
  TutorialSystem::ResetTutorial();
  contexts.global.ReplaceGameState(GameState::WIN);
  playToTheLastStep();
  EXPECT_EQ(completed(), (List<int>{1}));
}

TEST_F(TutorialTest, ASkippedTutorialIsDoneWithoutStartingAndNothingStartsOffline) {
  using enum ConditionType;
  library->tutorials = {
      Tutorial(4, {}, Condition(ALWAYS), Condition(PVP_BATTLE_NUM, {0, 3})),
      Tutorial(5, {Step(TutorialStepType::NOTHING, Condition(NEVER))}, Condition(ALWAYS))};
  // Tutorial 4 has no steps and a condition that holds, so a connected frame would complete it at
  // once. Offline it must stay unrecorded.
  contexts.network.ReplaceConnected(false);
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  EXPECT_TRUE(completed().isNull() || completed().count() == 0);

  // One PVP battle against {0, 3} makes the skip condition of tutorial 4 hold. The same frame
  // records it and goes on to start tutorial 5.
  contexts.profile.tutorial().pvpBattleNum = 1;
  contexts.network.ReplaceConnected(true);
  Frame();
  EXPECT_EQ(completed(), (List<int>{4}));
  ASSERT_TRUE(TutorialSystem::IsTutorial());
  EXPECT_EQ(system.current()->id, 5);
  EXPECT_FALSE(TutorialSystem::IsTutorialCompleted(contexts));
}

TEST_F(TutorialTest, SkippingAndResettingGiveTheSaveBack) {
  using enum ConditionType;
  // A step whose condition never holds keeps its tutorial running until it is reset or skipped.
  const auto waiting = [] { return Step(TutorialStepType::NOTHING, Condition(NEVER)); };
  library->tutorials = {Tutorial(1, {waiting()}, Condition(ALWAYS)),
                        Tutorial(2, {waiting()}, Condition(ALWAYS))};
  Frame();
  ASSERT_TRUE(TutorialSystem::IsTutorial());
  EXPECT_EQ(saveLock(), 1);

  // A reset records nothing, and the tutorial comes again.
  TutorialSystem::ResetTutorial();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  EXPECT_EQ(saveLock(), 0);
  // With no tutorial running, a reset must leave the lock at 0 rather than release it a second
  // time.
  TutorialSystem::ResetTutorial();
  EXPECT_EQ(saveLock(), 0);
  Frame();
  ASSERT_TRUE(TutorialSystem::IsTutorial());
  EXPECT_EQ(system.current()->id, 1);
  EXPECT_EQ(saveLock(), 1);

  // Skipping also has to lift a pause, or the game would stay halted with no tutorial left to end
  // it.
  contexts.global.SetTimePause(true);
  TutorialSystem::SkipTutorials();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  EXPECT_EQ(saveLock(), 0);
  EXPECT_FALSE(contexts.global.isTimePause());
  // Both the running tutorial and the one that had not started are recorded.
  EXPECT_EQ(completed(), (List<int>{1, 2}));
  EXPECT_TRUE(TutorialSystem::IsTutorialCompleted(contexts));
  Frame();
  EXPECT_FALSE(TutorialSystem::IsTutorial());
  EXPECT_EQ(saveLock(), 0);
}

}  // namespace
}  // namespace qx
