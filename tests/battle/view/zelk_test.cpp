/*
 * Checks small timing and sprite helpers by what they do to a scene. For the delay helpers the
 * scene holds three hidden nodes, and a delayed call shows one of them, so the tests wait for less
 * and then for more than the delay and read which nodes are visible. The sprite helpers are
 * checked by the rotation and size that they leave on their nodes. The fixture also gathers the
 * log, for calls that are refused.
 */
#include "battle/view/effects/zelk.h"

#include <gmock/gmock.h>

#include "engine/app/scene_test.h"
#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ZelkTest : public SceneTest {
 protected:
  // Each call shows one of the nodes a, b and c, so that a test sees what was called and when.
  Node& Make(std::string_view helper) {
    return Load(fmt::format(R"(<Node>
      <Node name="a" active="false"/><Node name="b" active="false"/><Node name="c" active="false"/>
      {}
    </Node>)",
                            helper));
  }
  // The one-letter names keep the helper's own node out of the result. The names come in the order
  // of the children, not in the order in which they were shown.
  std::vector<std::string> Shown(const Node& scene) const {
    std::vector<std::string> names;
    for (const auto& child : scene.children()) {
      if (child->activeSelf() && child->name().size() == 1) {
        names.push_back(child->name());
      }
    }
    return names;
  }
  void Wait(float seconds) {
    for (float passed = 0; passed < seconds; passed += 1.0f / 60) {
      app.Step();
    }
  }

  // Must stay above the sink: members are destroyed in reverse order, so the sink that writes into
  // this list goes first.
  std::vector<std::string> logged;
  LogSink sink{[this](LogLevel, std::string_view line) { logged.emplace_back(line); }};
};

TEST_F(ZelkTest, ADelayEventWaitsForItsCallUnlessItPlaysOnAwake) {
  Node& scene = Make(R"(
    <DelayEvent name="quiet" delay="0.5"><action node="a" call="Show"/></DelayEvent>
    <DelayEvent name="eager" PlayOnAwake="true" delay="0.5"><action node="b" call="Show"/></DelayEvent>)");
  Wait(1);
  EXPECT_THAT(Shown(scene), ElementsAre("b"));

  scene.Find("quiet")->Require<Zelk::DelayEvent>().zAction();
  // The delay is 0.5, so 0.3 is too early and the second 0.3, at 0.6 in all, is past it.
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), ElementsAre("b"));
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), ElementsAre("a", "b"));
}

TEST_F(ZelkTest, AWaitOnActivationIsDroppedWithItsNodeAndStartsAfreshNextTime) {
  Node& scene = Make(R"(
    <OnEnableDelayEvent name="late" delay="0.5"><action node="a" call="Show"/></OnEnableDelayEvent>)");
  Node& late = *scene.Find("late");
  Wait(0.3f);
  late.SetActive(false);
  // Only 0.2 of the delay was left when the node went off, so a wait that merely ran on would have
  // ended within this time.
  Wait(0.5f);
  EXPECT_THAT(Shown(scene), IsEmpty());

  late.SetActive(true);
  // Had the first 0.3 been kept, the sum of 0.6 would be past the delay by now; that nothing shows
  // proves a fresh start.
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), IsEmpty());
  Wait(0.3f);
  EXPECT_THAT(Shown(scene), ElementsAre("a"));
}

TEST_F(ZelkTest, DelayEventsStartTheFirstEntryOfAKeyAndRefuseWhatIsNotThere) {
  Node& scene = Make(R"(
    <DelayEvents name="events">
      <actions key="pop" delay="0.1"><action node="a" call="Show"/></actions>
      <actions key="pop" delay="0.1"><action node="b" call="Show"/></actions>
      <actions key="end" delay="0.2"><action node="c" call="Show"/></actions>
    </DelayEvents>)");
  auto& events = scene.Find("events")->Require<Zelk::DelayEvents>();
  events.zActionString("pop");
  // The three entries have the indices 0 to 2, so 3 is just past the end.
  events.zActionInt(3);
  events.zActionString("none");
  Wait(0.5f);
  EXPECT_THAT(Shown(scene), ElementsAre("a"));
  // The first text answers the index and the second the unknown key. They are compared letter for
  // letter, while other lines in the log do not matter.
  EXPECT_THAT(logged, testing::IsSupersetOf(
                          {"Превышен рзамер листа actions.", "Эвент с таким Key не найден."}));
  EXPECT_EQ(events.FindIdByStringKey("end"), 2);
}

TEST_F(ZelkTest, RandomTurnsAddUpAlsoPastAMissingRenderer) {
  // Both ends of the angle step are 30, which takes the chance out of the turn. The sums are 30,
  // 60 and 90, and the step of the destroyed second renderer still counts, so the third stands at
  // 90.
  Node& scene = Load(R"(<Node>
    <RandomSpriteAndRotation name="scatter" angleStep="30 30" sprites="flag frame"
                             sRenderer="one two three"/>
    <SpriteRenderer name="one" sprite="flag"/>
    <SpriteRenderer name="two" sprite="flag"/>
    <SpriteRenderer name="three" sprite="flag"/>
  </Node>)");
  Node& scatter = *scene.Find("scatter");
  // The helper does its work when it is activated, so it is switched off while the renderer is
  // removed and then on again.
  scatter.SetActive(false);
  scene.Find("two")->Destroy();
  app.Step();
  scatter.SetActive(true);
  EXPECT_NEAR(scene.Find("one")->localRotation().euler().z, 30, 1e-3f);
  EXPECT_NEAR(scene.Find("three")->localRotation().euler().z, 90, 1e-3f);
}

TEST_F(ZelkTest, ACrackGrowsTowardItsPoint) {
  Node& scene = Load(R"(<Node>
    <CrackLineGrow name="crack" spriteRenderer="line" growToPoint="0 2 0">
      <SpriteRenderer name="line" sprite="flag" size="1 0.2"/>
    </CrackLineGrow>
  </Node>)");
  auto& crack = scene.Find("crack")->Require<Zelk::CrackLineGrow>();
  const auto& line = scene.Find("line")->Require<SpriteRenderer>();
  app.Step();
  // Without progress the line has no length, but it keeps its width of 0.2.
  EXPECT_EQ(line.size(), Vec2(0, 0.2f));
  crack.SetProgress(1);
  app.Step();
  EXPECT_FLOAT_EQ(line.size().x, 7.8f);
  // The point lies straight above the crack, which means a turn of 90 degrees from the x axis.
  EXPECT_NEAR(crack.node().rotation().euler().z, 90, 1e-3f);
}

}  // namespace
}  // namespace qx
