#include "battle/view/effects/effect_helpers.h"

#include <gmock/gmock.h>

#include "engine/app/scene_test.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EffectHelpersTest : public SceneTest {
 protected:
  // Each call shows one of the nodes a, b and c, so that a test sees what was called and when.
  Node& Make(std::string_view helper) {
    return Load(fmt::format(R"(<Node>
      <Node name="a" active="false"/><Node name="b" active="false"/><Node name="c" active="false"/>
      {}
    </Node>)",
                            helper));
  }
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
};

TEST_F(EffectHelpersTest, AWaitOnActivationIsDroppedWithItsNodeAndStartsAfreshNextTime) {
  Node& scene = Make(R"(
    <OnEnableDelayEvent name="late" delay="0.5"><action node="a" call="Show"/></OnEnableDelayEvent>)");
  Node& late = *scene.Find("late");
  Wait(0.3f);
  late.SetActive(false);
  Wait(0.5f);
  EXPECT_THAT(Shown(scene), IsEmpty());

  late.SetActive(true);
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
  EXPECT_EQ(line.size(), Vec2(0, 0.2f));
  crack.SetProgress(1);
  app.Step();
  EXPECT_FLOAT_EQ(line.size().x, 7.8f);
  EXPECT_NEAR(crack.node().rotation().euler().z, 90, 1e-3f);
}

}  // namespace
}  // namespace qx
