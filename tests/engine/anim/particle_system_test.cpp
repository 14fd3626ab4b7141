/*
 * Steps particle systems through time and checks how many particles live, when the node switches
 * itself off, and where world-space particles are drawn.
 */
#include "engine/anim/particle_system.h"

#include "engine/app/scene_test.h"

namespace qx {
namespace {

using ParticleTest = SceneTest;

TEST_F(ParticleTest, EmitsItsBurstAndRateThenWaitsForItsChildrenToDeactivate) {
  Node& node = Load(R"(
    <ParticleSystem burst="3" rate="4" duration="1" lifetime="2" deactivateWhenDone="true">
      <ParticleSystem burst="1" delay="1" lifetime="4"/>
    </ParticleSystem>)");
  auto& system = node.Require<ParticleSystem>();
  const auto run = [&](int halfSeconds) {
    for (int i = 0; i < halfSeconds; ++i) {
      app.Step(0.5f);
    }
  };
  run(3);
  // After 1.5 seconds there are 3 from the burst and 4 from one second of emission. At 4 seconds
  // these have died, but the child's particle, born at 1, lives until 5.
  EXPECT_EQ(system.particles().size(), 7u);
  run(5);
  EXPECT_TRUE(system.particles().empty());
  EXPECT_TRUE(system.IsAlive());
  run(3);
  EXPECT_FALSE(node.activeSelf());
}

TEST_F(ParticleTest, WorldParticlesStayBehindAndCanBeSteered) {
  Node& node = Load(R"(
    <Camera>
      <ParticleSystem burst="1" speed="2" direction="0" spread="0" lifetime="9" particleSize="1"
                      worldSpace="true" position="0 3" color="#ff0000"/>
    </Camera>)")
                   .child(0);
  app.Step();
  node.SetLocalPosition({});
  app.Step(1);
  // Born at (0, 3) and moved 2 to the right. The view has 10 pixels to a unit around (50, 50),
  // which gives (70, 80).
  EXPECT_EQ(At(70, 80), 0xffff0000);
  node.Require<ParticleSystem>().particles().front().position = {-2, 0, 0};
  EXPECT_EQ(At(30, 50), 0xffff0000);
}

}  // namespace
}  // namespace qx
