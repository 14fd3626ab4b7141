/*
 * Runs nested coroutines on a Behaviour and follows them by the letters they add to a trace: Outer
 * waits for Inner, and After for the handle of another routine. Each Step of the stage resumes
 * those whose wait is over, so the trace shows how far they got.
 */
#include <gtest/gtest.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/stage.h"
#include "support/expect_error.h"

namespace qx {
namespace {

struct RoutineTest : testing::Test {
  Routine Inner() {
    trace += "b";
    co_await Until([this] { return ready; });
    Check(!fail, "inner failed");
    trace += "c";
  }
  Routine Outer(std::shared_ptr<int> /*held*/ = nullptr) {
    trace += "a";
    co_await Inner();
    co_await Seconds(1);
    trace += "d";
  }
  Routine After(RoutineHandle other) {
    co_await other;
    co_await EndOfFrame();
    trace += "!";
  }

  Stage stage;
  Behaviour& owner = stage.root().CreateChild("owner").Add<Behaviour>();
  std::string trace;
  bool ready = false;
  bool fail = false;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndFollowsGameTime) {
  owner.StartRoutine(After(owner.StartRoutine(Outer())));
  stage.Step(5);
  EXPECT_EQ(trace, "ab");

  ready = true;
  // This step ends the wait for ready, and its 5 seconds do not count towards Seconds(1), which
  // begins now. At half speed each later step adds 0.5, so the second one completes it.
  stage.Step(5);
  stage.SetTimeScale(0.5f);
  stage.Step(1);
  EXPECT_EQ(trace, "abc");
  stage.Step(1);
  EXPECT_EQ(trace, "abcd!");
}

TEST_F(RoutineTest, EndsWhenStoppedOrDeactivatedAndReleasesWhatItHeld) {
  const auto held = std::make_shared<int>();
  owner.StartRoutine(Outer(held)).Stop();
  const RoutineHandle second = owner.StartRoutine(Outer(held));
  owner.SetActive(false);
  owner.SetActive(true);

  ready = true;
  stage.Step(1);
  EXPECT_EQ(trace, "abab");
  EXPECT_FALSE(second.isRunning());
  // Only the test's own pointer is left: both coroutines, though halted in the middle, have freed
  // their copies.
  EXPECT_EQ(held.use_count(), 1);
}

TEST_F(RoutineTest, AnErrorEndsTheWholeChainAndIsLogged) {
  const RoutineHandle routine = owner.StartRoutine(Outer());
  ready = fail = true;
  const ExpectError error("inner failed");
  stage.Step(1);
  // A second step shows that nothing of the chain is resumed.
  stage.Step(1);
  EXPECT_EQ(trace, "ab");
  EXPECT_FALSE(routine.isRunning());
}

}  // namespace
}  // namespace qx
