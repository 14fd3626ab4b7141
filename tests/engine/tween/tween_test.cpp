/*
 * Checks easing curves and the life of tweens: delay, restart, loops, killing and sequences. The
 * fixture moves one node along x, and time passes only through explicit steps of its stage, so
 * each expected position can be worked out by hand. A shared counter shows how often completion
 * was reported.
 */
#include <gtest/gtest.h>

#include "engine/scene/stage.h"

namespace qx {
namespace {

struct TweenTest : testing::Test {
  // Linear and one second long, so the share of the way covered equals the seconds run.
  Tween MoveTo(float x) { return Tweens::LocalMove(node, {x, 0, 0}, 1).SetEase(Ease::Linear); }
  float After(float seconds) {
    stage.Step(seconds);
    return node.localPosition().x;
  }

  Stage stage;
  // The node belongs to the stage, so the stage has to be declared before it.
  Node& node = stage.root().CreateChild("node");
  int completions = 0;
  Action count = [this] { ++completions; };
};

TEST(Ease, MatchesTheStandardEquations) {
  // Numbers 0 and 99 give the same value as 6, the curve used when a number names no other.
  const std::pair<int, float> atAQuarter[] = {
      {1, 0.25f},      {2, 0.07612f},  {6, 0.4375f},    {10, 0.0625f},   {15, 0.76270f},
      {17, 0.00552f},  {22, 0.06699f}, {25, -0.02644f}, {26, -0.06414f}, {27, 0.81741f},
      {28, -0.09968f}, {30, 0.47266f}, {36, 1},         {0, 0.4375f},    {99, 0.4375f}};
  for (const auto& [number, value] : atAQuarter) {
    EXPECT_NEAR(Evaluate(Ease(number), 0.25f), value, 1e-4f) << number;
  }
  for (int number = 1; number < static_cast<int>(Ease::Flash); ++number) {
    EXPECT_NEAR(Evaluate(Ease(number), 0), 0, 1e-5f) << number;
    EXPECT_NEAR(Evaluate(Ease(number), 1), 1, 1e-5f) << number;
  }
}

TEST_F(TweenTest, TakesItsStartValueAfterTheDelayAndRestartsFromIt) {
  const Tween tween = MoveTo(10).SetDelay(1).KeepAlive().OnComplete(count);
  stage.Step(0.5f);
  node.SetLocalPosition({2, 0, 0});
  // Half a second of the move has run, from the 2 set during the delay: 2 + 8 / 2 = 6. A start
  // taken at creation would give 5.
  EXPECT_EQ(After(1), 6);
  EXPECT_EQ(After(9), 10);

  tween.SetTimeScale(2).Restart();
  // At double speed this is 1.5 seconds: the delay again, then half the move from the remembered
  // 2.
  EXPECT_EQ(After(0.75f), 6);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, Loops) {
  MoveTo(4).SetLoops(2, LoopType::Yoyo);
  // A quarter of the way back from 4.
  EXPECT_EQ(After(1.25f), 3);
  EXPECT_EQ(After(9), 0);
  MoveTo(4).SetLoops(Tween::kForever, LoopType::Incremental);
  // Each loop starts where the last ended: two full loops make 8, and half of the third adds 2.
  EXPECT_EQ(After(2.5f), 10);
}

TEST_F(TweenTest, KillingCompletesOnlyWhenAskedAndDestructionNever) {
  MoveTo(10).OnComplete(count);
  Tweens::Kill(&node);
  EXPECT_EQ(After(1), 0);

  MoveTo(10).OnComplete(count);
  Tweens::Kill(&node, true);
  EXPECT_EQ(node.localPosition().x, 10);

  const Tween orphan = MoveTo(0).OnComplete(count);
  node.Destroy();
  stage.Step(0);
  stage.Step(2);
  EXPECT_FALSE(orphan);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ASequenceKeepsItsOrderEvenInOneLongFrame) {
  std::vector<float> seen;
  // One round lasts three seconds, as the joined scale runs beside the first move. At 2.5 the
  // second move is halfway from 10 to 20. The long step then finishes both rounds, noting 10 in
  // the second and 20 on completion.
  const Action note = [&] { seen.push_back(node.localPosition().x); };
  Tweens::Sequence(&node)
      .Append(MoveTo(10))
      .Join(Tweens::Scale(node, 2, 0.5f))
      .AppendCallback(note)
      .AppendInterval(1)
      .Append(MoveTo(20))
      .SetLoops(2)
      .OnComplete(note);

  EXPECT_EQ(After(2.5f), 15);
  EXPECT_EQ(node.localScale().x, 2);
  stage.Step(10);
  EXPECT_EQ(seen, (std::vector<float>{10, 10, 20}));
}

}  // namespace
}  // namespace qx
