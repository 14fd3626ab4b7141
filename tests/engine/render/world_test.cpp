/*
 * Loads small scenes from XML, draws them and checks the outcome, mostly as single pixels read
 * with At, otherwise as draw commands or as the shifts given to texts. Tests change nodes between
 * two looks at the picture, and call app.Step where time or the order of an earlier frame matters.
 * Texts that keep apart get their shifts while a frame is drawn, so those tests draw one before
 * they read them.
 */
#include "engine/render/world.h"

#include <fmt/format.h>

#include "engine/app/scene_test.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

namespace qx {
namespace {

using WorldTest = SceneTest;

constexpr Pixel kBlack = 0xff000000;
constexpr Pixel kRed = 0xffff0000;
constexpr Pixel kGreen = 0xff00ff00;
constexpr Pixel kBlue = 0xff0000ff;

TEST_F(WorldTest, ATiltedCameraForeshortensTheGroundAndShowsHeight) {
  const auto& camera = Load(R"(<Camera tilt="60" view="10 5" position="1 2"/>)").Require<Camera>();
  // At 10 pixels to a unit, one unit right of the camera gives x = 50 + 10 = 60, and two units
  // further along the ground give y = 50 + 2 * cos 60° * 10 = 60.
  EXPECT_LT(Distance(camera.WorldToScreen({2, 4, 0}), {60, 60}), 1e-3f);
  // A z of -1 is one unit up, which this tilt shows as 10 * sin 60° = 8.66 pixels above the
  // centre.
  EXPECT_NEAR(camera.WorldToScreen({1, 2, -1}).y, 58.66f, 0.01f);
  EXPECT_LT(Distance(camera.ScreenToGround({60, 60}), {2, 4, 0}), 1e-3f);
}

TEST_F(WorldTest, SortsByLayerThenOrderThenDepthWithGroupsAsOne) {
  Node& scene = Load(R"(
    <Camera tilt="30">
      <QuadRenderer name="near" color="#ff0000" size="5" position="0 -1"/>
      <SortingGroup name="group">
        <QuadRenderer name="top" color="#00ff00" size="5" order="9"/>
        <QuadRenderer color="#0000ff" size="5" position="0 -2"/>
      </SortingGroup>
    </Camera>)");
  auto& near = scene.Find("near")->Require<QuadRenderer>();
  auto& group = scene.Find("group")->Require<SortingGroup>();
  // The group sorts by its own place at y = 0, further off than near at y = -1, so red covers it:
  // the order 9 of top counts within the group alone.
  EXPECT_EQ(At(50, 50), kRed);
  // Order goes before depth: at -1 near falls behind the whole group, where top then wins over the
  // nearer blue quad.
  near.order = -1;
  EXPECT_EQ(At(50, 50), kGreen);
  near.layer = SortingLayer::Drag;
  EXPECT_EQ(At(50, 50), kRed);
  group.layer = SortingLayer::Overlay;
  scene.Find("top")->SetActive(false);
  EXPECT_EQ(At(50, 50), kBlue);
  scene.DestroyChildren();
  app.Step();
  EXPECT_EQ(At(50, 50), kBlack);
}

// The world keeps the renderers in the last frame's order and mends it: whatever moves, comes or
// goes, each frame is drawn in the order that a whole sort gives.
TEST_F(WorldTest, MovingRenderersThatComeAndGoAreDrawnFarToNearInEveryFrame) {
  constexpr int kCount = 120;
  std::string xml = R"(<Camera tilt="30" view="400 400">)";
  for (int i = 0; i < kCount; ++i) {
    // The index is the blue channel, so a draw command tells which quad it came from; indices
    // below 120 fit the two hex digits.
    xml += fmt::format(R"(<QuadRenderer color="#0000{:02x}" size="1"/>)", i);
  }
  Node& scene = Load(xml + "</Camera>");
  World& world = app.stage().Get<World>();
  Random random(7);
  std::vector<float> heights(kCount);
  for (int frame = 0; frame < 40; ++frame) {
    // Every few frames everything jumps; otherwise a few step past their neighbours.
    const bool jump = frame % 10 == 0;
    for (int i = 0; i < kCount; ++i) {
      if (jump || random.Range(0, 8) == 0) {
        heights[i] = jump ? random.Range(-50.0f, 50.0f) : heights[i] + random.Range(-2.0f, 2.0f);
        // The small offset by index keeps quads of equal height apart in depth, as the sort below
        // leaves the order of ties open. Inactive quads are moved too, so one may come back at
        // another depth.
        scene.child(i).SetLocalPosition({0, heights[i] + i * 1e-3f, 0});
      }
      if (random.Range(0, 12) == 0) {
        scene.child(i).SetActive(!scene.child(i).activeSelf());
      }
    }
    app.Step();
    std::vector<int> expected;
    for (int i = 0; i < kCount; ++i) {
      if (scene.child(i).activeSelf()) {
        expected.push_back(i);
      }
    }
    std::ranges::sort(expected, [&](int a, int b) {
      return scene.child(a).localPosition().y > scene.child(b).localPosition().y;
    });
    DrawList list;
    list.Reset(world.screenSize());
    world.Draw(list);
    std::vector<int> drawn;
    for (const DrawList::Command& command : list.commands()) {
      drawn.push_back(RoundToInt(command.paint.color.b * 255));
    }
    ASSERT_EQ(drawn, expected) << "frame " << frame;
  }
}

TEST_F(WorldTest, SpritesFlipAndFill) {
  Load(R"(<Camera><SpriteRenderer sprite="flag" size="4" flipY="true" fill="0.5"/></Camera>)");
  EXPECT_EQ(At(40, 60), kBlue);
  EXPECT_EQ(At(40, 40), kRed);
  EXPECT_EQ(At(60, 40), kBlack);
}

TEST_F(WorldTest, ATrailFollowsItsNodeForItsTimeAndIsGoneAfterReuse) {
  Node& shot =
      Load(R"(<Camera><TrailRenderer time="0.4" width="2" position="-5 0"/></Camera>)").child(0);
  for (int i = 0; i < 8; ++i) {
    shot.SetLocalPosition(shot.localPosition() + Vec3{1, 0, 0});
    app.Step(0.1f);
  }
  // After 8 steps the shot is at x = 3, and 0.4 seconds of trail reach back 4 steps to x = -1:
  // pixel 55 lies on it, pixel 35 behind its end.
  EXPECT_NE(At(55, 50), kBlack);
  EXPECT_EQ(At(35, 50), kBlack);
  shot.SetActive(false);
  shot.SetActive(true);
  EXPECT_EQ(At(55, 50), kBlack);
}

// Numbers that keep apart are drawn clear of each other and of the interface's clear areas; other
// texts stay where they are.
TEST_F(WorldTest, TextsThatKeepApartAreDrawnClearOfEachOtherAndOfClearAreas) {
  struct Band : ClearArea {
    Rect screenArea() const override { return {0, 56, 100, 10}; }
  } band;
  World& world = app.stage().Get<World>();
  world.AddClearArea(band);
  Node& scene = Load(R"(
    <Camera view="10 10">
      <WorldText name="first" text="340" fontSize="1.5" keepApart="true"/>
      <WorldText name="second" text="24" fontSize="1.5" keepApart="true" position="0.5 0.2"/>
      <WorldText name="third" text="26" fontSize="1.5" keepApart="true" position="-0.5 -0.2"/>
      <WorldText name="plain" text="7" fontSize="1.5"/>
    </Camera>)");
  // The pixel itself is not needed: the call draws the frame in which the texts get their shifts.
  At(0, 0);
  const Projection view = scene.Require<Camera>().projection();
  std::vector<Rect> drawn;
  for (const char* name : {"first", "second", "third"}) {
    const auto& text = scene.Find(name)->Require<WorldText>();
    Rect at = text.ScreenBounds(view);
    // ScreenBounds leaves the shift out, so it is added here to get the place where the text is
    // drawn.
    at.y += text.screenShift().y;
    EXPECT_FALSE(at.Overlaps(band.screenArea())) << name;
    for (const Rect& other : drawn) {
      EXPECT_FALSE(at.Overlaps(other)) << name;
    }
    drawn.push_back(at);
  }
  EXPECT_EQ(scene.Find("plain")->Require<WorldText>().screenShift(), Vec2{});
  // The band is local to this test while the world belongs to the fixture's app, so the world must
  // let go of it first.
  world.RemoveClearArea(band);
}

// Over a bunch, a reading holds its place and the numbers that would have to go further than their
// reach give way: they are not drawn, and the others keep clear of them.
TEST_F(WorldTest, NumbersInACrowdGiveWayToAReadingAndBeyondTheirReach) {
  std::string numbers;
  for (int k = 0; k < 8; ++k) {
    numbers += fmt::format(
        R"(<WorldText name="number{}" text="24" fontSize="1" keepApart="true" crowdReach="2"/>)",
        k);
  }
  Node& scene = Load(fmt::format(R"(
    <Camera view="10 10">
      {}
      <WorldText name="health" text="985" fontSize="1" keepApart="true" position="0 0.3"/>
    </Camera>)",
                                 numbers));
  At(0, 0);
  const Projection view = scene.Require<Camera>().projection();
  const auto& health = scene.Find("health")->Require<WorldText>();
  EXPECT_EQ(health.screenShift(), Vec2{});
  EXPECT_FALSE(health.isCrowdedOut());
  std::vector<Rect> drawn = {health.ScreenBounds(view)};
  int crowdedOut = 0;
  for (int k = 0; k < 8; ++k) {
    const auto& text = scene.Find("number" + std::to_string(k))->Require<WorldText>();
    if (text.isCrowdedOut()) {
      ++crowdedOut;
      continue;
    }
    Rect at = text.ScreenBounds(view);
    // The reach counts in heights of the text: a crowdReach of 2 allows two heights up or down.
    EXPECT_LE(std::abs(text.screenShift().y), 2 * at.height) << k;
    at.y += text.screenShift().y;
    for (const Rect& other : drawn) {
      EXPECT_FALSE(at.Overlaps(other)) << k;
    }
    drawn.push_back(at);
  }
  // All eight start at one spot and may shift by two heights, so they share a stretch five heights
  // tall: at most five fit, whatever room the reading takes.
  EXPECT_GT(crowdedOut, 0);
  EXPECT_GT(drawn.size(), 2u);
}

}  // namespace
}  // namespace qx
