/*
 * Checks small scene components that delay calls, stretch or move nodes, run lines through points
 * and scatter sprites. A test writes a scene as markup, acts on a component found by node name,
 * steps the app and reads the result from the nodes. For the delayed calls the result is which of
 * three hidden marker nodes has been switched on, looked at before and after the delay should have
 * run out.
 */
#include "battle/view/effects/effect_helpers.h"

#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "engine/app/scene_test.h"
#include "engine/base/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Both texts are compared whole with the logged lines, so they must equal the helpers' messages
// letter for letter.
constexpr char kNoSuchKey[] = "Эвент с таким Key не найден.";
constexpr char kPastTheList[] = "Превышен рзамер листа actions.";

class EffectHelpersTest : public SceneTest {
 protected:
  // Each call shows one of the nodes a, b and c, so that a test sees what was called and when.
  Node& Make(std::string_view helper) {
    // The helper's markup takes the place of the braces and becomes a sibling of the three
    // markers, which is why its actions can name them.
    return Load(fmt::format(R"(<Node>
      <Node name="a" active="false"/><Node name="b" active="false"/><Node name="c" active="false"/>
      {}
    </Node>)",
                            helper));
  }
  // Reads direct children with a name of one letter, which leaves out helpers such as "late" or
  // "steps". The names come in the order of the children, not of the calls, so b before a in time
  // still reads as a, b.
  std::vector<std::string> Shown(const Node& scene) const {
    std::vector<std::string> names;
    for (const auto& child : scene.children()) {
      if (child->activeSelf() && child->name().size() == 1) {
        names.push_back(child->name());
      }
    }
    return names;
  }
  // Counts a step as a sixtieth of a second, so 0.3 s is about 18 steps. The tests keep at least
  // 0.1 s between a check and the delay it concerns, which absorbs the rounding.
  void Wait(float seconds) {
    for (float passed = 0; passed < seconds; passed += 1.0f / 60) {
      app.Step();
    }
  }
};

TEST_F(EffectHelpersTest, AWaitOnActivationIsDroppedWithItsNodeAndStartsAfreshNextTime) {
  Node& scene = Make(R"(
    <OnEnableDelayEvent name="late" delay="0.5"><action node="a" call="Show"/></OnEnableDelayEvent>)");
  Node& late = *scene.Find("late");
  Wait(0.3f);
  // Switched off 0.3 s into a delay of 0.5 s. Had the wait gone on regardless, it would have ended
  // during the next 0.5 s and shown a.
  late.SetActive(false);
  Wait(0.5f);
  EXPECT_THAT(Shown(scene), IsEmpty());

  late.SetActive(true);
  // Together with the 0.3 s before the switch this makes 0.6 s, more than the delay. That nothing
  // shows yet proves that the earlier part was forgotten and not just paused.
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), IsEmpty());
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), ElementsAre("a"));
}

TEST_F(EffectHelpersTest, ACrackGrowsTowardItsPoint) {
  Node& scene = Load(R"(<Node>
    <CrackLineGrow name="crack" spriteRenderer="line" growToPoint="0 2 0">
      <SpriteRenderer name="line" sprite="flag" size="1 0.2"/>
    </CrackLineGrow>
  </Node>)");
  auto& crack = scene.Find("crack")->Require<Zelk::CrackLineGrow>();
  const auto& line = scene.Find("line")->Require<SpriteRenderer>();
  app.Step();
  // At no progress the length is 0, while the height keeps the 0.2 of the markup.
  EXPECT_EQ(line.size(), Vec2(0, 0.2f));
  crack.SetProgress(1);
  app.Step();
  EXPECT_FLOAT_EQ(line.size().x, 7.8f);
  // The point (0, 2) lies straight above the crack, and the way there from the x axis is a turn of
  // 90 degrees.
  EXPECT_NEAR(crack.node().rotation().euler().z, 90, 1e-3f);
}

// Each row: the helper, what the test does to it, and what is shown at once and after 0.6 s.
TEST_F(EffectHelpersTest, DelayedCallsStartAsTheyAreToldAndEachWaitsOnItsOwn) {
  struct Case {
    const char* helper;
    std::function<void(Node&)> act;
    std::vector<std::string> atOnce, later;
  };
  // The return type is spelled out because a lambda without it would return the component by
  // value, not the one in the scene.
  const auto delayEvent = [](Node& scene) -> Zelk::DelayEvent& {
    return scene.Find("late")->Require<Zelk::DelayEvent>();
  };
  const auto delayEvents = [](Node& scene) -> Zelk::DelayEvents& {
    return scene.Find("steps")->Require<Zelk::DelayEvents>();
  };
  const char* kDelayEvent =
      R"(<DelayEvent name="late" delay="0.5"><action node="a" call="Show"/></DelayEvent>)";
  const char* kSteps = R"(<DelayEvents name="steps">
      <actions key="x" delay="0.5"><action node="a" call="Show"/></actions>
      <actions key="x" delay="0"><action node="b" call="Show"/></actions>
      <actions key="y" delay="0"><action node="c" call="Show"/></actions>
    </DelayEvents>)";
  // Activation alone starts nothing, and Call skips the delay that zAction keeps. Two entries
  // share the key x: the string finds the first, so a comes late and b stays hidden, while index 1
  // reaches the second directly. Index 3 is just past the three entries, and z is no key, so
  // neither shows a marker.
  const Case cases[] = {
      {kDelayEvent, [](Node&) {}, {}, {}},
      {kDelayEvent, [&](Node& scene) { delayEvent(scene).zAction(); }, {}, {"a"}},
      {kDelayEvent, [&](Node& scene) { delayEvent(scene).Call(); }, {"a"}, {"a"}},
      {kSteps, [&](Node& scene) { delayEvents(scene).zActionString("x"); }, {}, {"a"}},
      {kSteps, [&](Node& scene) { delayEvents(scene).zActionInt(1); }, {"b"}, {"b"}},
      {kSteps, [&](Node& scene) { delayEvents(scene).zActionInt(3); }, {}, {}},
      {kSteps, [&](Node& scene) { delayEvents(scene).zActionString("z"); }, {}, {}},
  };
  for (const Case& row : cases) {
    Node& scene = Make(row.helper);
    row.act(scene);
    // A call without delay gets one step to take effect, far less than the 0.5 s of the others.
    app.Step();
    EXPECT_EQ(Shown(scene), row.atOnce) << row.helper;
    Wait(0.6f);
    EXPECT_EQ(Shown(scene), row.later) << row.helper;
  }
}

TEST_F(EffectHelpersTest, ADelayEventOfPlayOnAwakeStartsAtEveryActivation) {
  Node& scene = Make(R"(<Node name="holder">
      <DelayEvent delay="0.3" PlayOnAwake="true"><action node="a" call="Show"/></DelayEvent>
    </Node>)");
  Wait(0.4f);
  EXPECT_THAT(Shown(scene), ElementsAre("a"));
  // The action can only show a, so the test hides it by hand to see the second activation's call.
  scene.Find("a")->SetActive(false);
  scene.Find("holder")->SetActive(false);
  scene.Find("holder")->SetActive(true);
  // The delay of 0.3 s starts again with the holder, so 0.2 s is too early and 0.4 s is enough.
  Wait(0.2f);
  EXPECT_THAT(Shown(scene), IsEmpty());
  Wait(0.2f);
  EXPECT_THAT(Shown(scene), ElementsAre("a"));
}

TEST_F(EffectHelpersTest, AKeyOrIndexThatNoEntryHasIsLogged) {
  // Declared before the sink, and so destroyed after it, because the sink's callback writes into
  // this list.
  std::vector<std::string> lines;
  const LogSink sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Node& scene = Make(R"(<DelayEvents name="steps">
      <actions key="x" delay="0"><action node="a" call="Show"/></actions>
    </DelayEvents>)");
  auto& steps = scene.Find("steps")->Require<Zelk::DelayEvents>();
  EXPECT_EQ(steps.FindIdByStringKey("x"), 0);
  EXPECT_THAT(lines, IsEmpty());
  // Keys are compared with regard to case: "X" does not find the entry "x", gives -1 and logs.
  EXPECT_EQ(steps.FindIdByStringKey("X"), -1);
  // With a single entry, 1 is the first index past the end. A negative index gets the same
  // message.
  steps.zActionInt(1);
  steps.zActionInt(-1);
  EXPECT_THAT(lines, ElementsAre(kNoSuchKey, kPastTheList, kPastTheList));
}

// Another helper's list starts them: a plain DelayEvent, or the entry of a key.
TEST_F(EffectHelpersTest, AnEventListStartsTheWaitOfAnotherHelper) {
  // The clip attribute carries the key for a DelayEvents, so "y" picks the second entry and b
  // stays hidden. The two waits started by one tap run apart: c shows after a step, a after its
  // own 0.3 s.
  Node& scene = Make(R"(
    <OnClick name="tap">
      <doOnClick node="late" call="Delay"/>
      <doOnClick node="steps" call="Delay" clip="y"/>
    </OnClick>
    <DelayEvent name="late" delay="0.3"><action node="a" call="Show"/></DelayEvent>
    <DelayEvents name="steps">
      <actions key="x" delay="0"><action node="b" call="Show"/></actions>
      <actions key="y" delay="0"><action node="c" call="Show"/></actions>
    </DelayEvents>)");
  scene.Find("tap")->Require<Zelk::OnClick>().OnPointerDown({});
  app.Step();
  EXPECT_THAT(Shown(scene), ElementsAre("c"));
  Wait(0.4f);
  EXPECT_THAT(Shown(scene), ElementsAre("a", "c"));
}

TEST_F(EffectHelpersTest, ALineRunsThroughItsPointsAndNodesStretchOrFollow) {
  Node& scene = Load(R"(<Node>
    <Node name="p1" position="1 2 0"/>
    <Node name="p2" position="4 6 0" scale="2" angle="90"/>
    <LineController line="line" points="p1 p2 p1"><LineRenderer name="line" worldSpace="true"/></LineController>
    <LineController position="1 0 0" line="local" points="p1 p2"><LineRenderer name="local"/></LineController>
    <ScaleByDistance name="stretch" position="1 2 0" scale="3 4 1" lookTo="p2" multiplicator="0.5"/>
    <CopyPositionWithWorldOffset name="follow" target="p2" localPosOffset="1 0 0"
                                 worldOffset="0 -1 0"/>
    <CopyPositionWithWorldOffset name="alone" position="7 7 0"/>
  </Node>)");
  app.Step();
  const auto near = [](Vec3 a, Vec3 b) { return Distance(a, b) < 1e-4f; };
  const auto& line = scene.Find("line")->Require<LineRenderer>().points;
  ASSERT_EQ(line.size(), 3u);
  EXPECT_TRUE(near(line[0], {1, 2, 0}) && near(line[1], {4, 6, 0}) && near(line[2], {1, 2, 0}));
  const auto& local = scene.Find("local")->Require<LineRenderer>().points;
  ASSERT_EQ(local.size(), 2u);
  // This renderer does not use world space, so its points are relative to the controller at (1, 0,
  // 0): p1 at (1, 2) becomes (0, 2), and p2 at (4, 6) becomes (3, 6).
  EXPECT_TRUE(near(local[0], {0, 2, 0}) && near(local[1], {3, 6, 0}));
  // From (1, 2) to p2 at (4, 6) is a distance of 5, and times 0.5 that gives 2.5 for z. The scale
  // in x and y stays as written.
  EXPECT_TRUE(near(scene.Find("stretch")->localScale(), {3, 4, 2.5f}));
  // The offset turns with p2 by 90 degrees and doubles with it.
  EXPECT_TRUE(near(scene.Find("follow")->position(), {4, 7, 0}));
  // Without a target the node keeps its own place.
  EXPECT_TRUE(near(scene.Find("alone")->position(), {7, 7, 0}));
}

TEST_F(EffectHelpersTest, RandomSpritesTurnStepByStepAlsoPastAMissingRenderer) {
  Node& scene = Load(R"(<Node>
    <Node name="scatter" behaviour="zelk_RandomSpriteAndRotation" active="false"
          sprites="flag frame" angleStep="30 30" sRenderer="r1 r2 r3">
      <SpriteRenderer name="r1"/><SpriteRenderer name="r2"/><SpriteRenderer name="r3"/>
    </Node>
  </Node>)");
  // The list of renderers still has three places, of which the middle one is now empty. The
  // scatter node is inactive until after this, so its first run already meets the gap.
  scene.Find("r2")->Destroy();
  app.Step();
  scene.Find("scatter")->SetActive(true);
  // Both ends of the angle step are 30, which takes the chance out of it. The turn grows by 30 for
  // each place, and the empty one counts too: r1 gets 30, r3 gets 90 and not 60.
  EXPECT_NEAR(scene.Find("r1")->localRotation().euler().z, 30, 1e-3f);
  EXPECT_NEAR(scene.Find("r3")->localRotation().euler().z, 90, 1e-3f);
  std::set<std::string_view> sprites;
  // Sprites are drawn anew at each activation. If both are equally likely, 40 draws miss one of
  // them with a chance of about 2 in 2 to the power of 40.
  for (int i = 0; i < 40; ++i) {
    scene.Find("scatter")->SetActive(false);
    scene.Find("scatter")->SetActive(true);
    sprites.insert(scene.Find("r1")->Require<SpriteRenderer>().sprite().name());
  }
  EXPECT_EQ(sprites, (std::set<std::string_view>{"flag", "frame"}));
}

}  // namespace
}  // namespace qx
