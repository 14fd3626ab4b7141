/*
 * Checks the order of the steps in one frame of the app, what pausing and quitting do to it, and
 * the blurred copy of the screen. A witness serves as both behaviour and overlay and logs its
 * calls in one string.
 */
#include "engine/app/overlay.h"
#include "engine/app/scene_test.h"
#include "engine/scene/behaviour.h"

namespace qx {
namespace {

using AppTest = SceneTest;

// Notes everything that the app tells it. As an overlay it takes only the back key.
struct Witness : Behaviour, Overlay {
  void OnUpdate() override { log += "update "; }
  void OnLateUpdate() override { log += "late "; }
  void OnAppPause(bool paused) override { log += paused ? "pause " : "resume "; }
  void OnAppQuit() override { log += "quit "; }
  bool HandleInput(const InputEvent& event) override {
    log += "input ";
    return event.type == InputEvent::Type::Back;
  }
  void Layout(Vec2) override { log += "layout "; }
  void Draw(DrawList&) override { log += "draw "; }

  std::string log;
};

TEST_F(AppTest, AFrameRunsInOrderAndAPausedOneNotAtAll) {
  auto& witness = app.stage().root().CreateChild("Witness").Add<Witness>();
  app.SetOverlay(&witness);
  app.onUnhandledInput.Connect(&witness, [&](const InputEvent&) { witness.log += "world "; });
  app.Post(InputEvent::Back());
  app.Post(InputEvent::Down({1, 1}));
  app.Step();
  // The overlay takes the back key, so only the touch goes on to the world.
  EXPECT_EQ(std::exchange(witness.log, {}), "input input world update late layout ");

  app.SetPaused(true);
  app.Post(InputEvent::Back());
  app.Step();
  app.SetPaused(false);
  app.Quit();
  app.Run();
  // The input posted during the pause is dropped, not kept for later. Run still completes one
  // frame before it quits.
  EXPECT_EQ(witness.log, "pause resume update late layout quit ");
}

TEST_F(AppTest, TheBlurredScreenKeepsItsProportionsAndItsMoment) {
  app.Resize({1080, 2340});
  Node& scene = Load(R"(<Camera background="#ff0000"/>)");
  const Sprite blurred = app.BlurredScreen(96, {0.5f, 1, 1, 1});
  scene.Destroy();
  app.Step();
  // The width follows from 1080 * 96 / 2340, about 44.3. The red is halved by the tint and
  // outlives the scene.
  EXPECT_EQ(blurred.size(), (Vec2{44, 96}));
  EXPECT_EQ(blurred.picture()->Rasterise(44, 96).row(95)[43], 0xff7f0000);
}

}  // namespace
}  // namespace qx
