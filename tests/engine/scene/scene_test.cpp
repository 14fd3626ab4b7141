/*
 * Builds node trees on a bare Stage and checks the order of hooks, updates, world positions,
 * pooling and actions handed in from other threads. Probes write their hooks into one shared list,
 * which Take empties so that each check sees what is new. Destroying a node switches it off at
 * once, but its destroy hooks run and its handles go empty in the next Step.
 */
#include <thread>

#include <gmock/gmock.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/dispatcher.h"
#include "engine/scene/stage.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using testing::ElementsAre;
using Events = std::vector<std::string>;

class Probe : public Behaviour {
 public:
  explicit Probe(Events* events) : _events(events) {}

  Action onUpdate;

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnUpdate() override { Invoke(onUpdate); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) { _events->push_back(node().name() + " " + hook); }
  Events* _events;
};

struct SceneTest : testing::Test {
  Events Take() { return std::exchange(events, {}); }

  // Declared before the stage and so destroyed after it: a probe that still gets a hook while the
  // stage goes down has a list to write to.
  Events events;
  Stage stage;
};

TEST_F(SceneTest, HooksFollowActivationOfAncestorsAndDestruction) {
  Node& parent = stage.root().CreateChild("parent", false);
  Node& child = parent.CreateChild("child");
  parent.Add<Probe>(&events);
  const Handle<Probe> probe = &child.Add<Probe>(&events);
  EXPECT_TRUE(child.activeSelf() && !child.activeInTree() && events.empty());

  parent.SetActive(true);
  EXPECT_THAT(Take(),
              ElementsAre("child create", "parent create", "child enable", "parent enable"));

  parent.Destroy();
  // A node already marked for destruction does not come back on: no second enable is noted.
  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child disable", "parent disable"));
  EXPECT_TRUE(probe);

  stage.Step(0);
  EXPECT_THAT(Take(), ElementsAre("parent destroy", "child destroy"));
  EXPECT_FALSE(probe);
}

// A hook of a doomed node may hand a node below it elsewhere, as a list returns its rows to their
// pool: that one is not destroyed with it.
class Rescuer : public Behaviour {
 protected:
  // Destroy hooks run from the parent down, so the first child can still be moved out before its
  // own turn comes.
  void OnDestroy() override { node().child(0).SetParent(stage().storage()); }
};

TEST_F(SceneTest, ANodeThatAHookTakesOutOfADoomedOneLivesOn) {
  Node& list = stage.root().CreateChild("list");
  list.Add<Rescuer>();
  Node& row = list.CreateChild("row");
  const Handle<Probe> probe = &row.Add<Probe>(&events);
  Node& left = list.CreateChild("left");
  left.Add<Probe>(&events);
  Take();

  list.Destroy();
  stage.Step(0);
  EXPECT_THAT(Take(), ElementsAre("row disable", "left disable", "left destroy"));
  ASSERT_TRUE(probe);
  EXPECT_TRUE(row.IsInside(stage.storage()));
  EXPECT_FALSE(row.isDestroyed());
}

TEST_F(SceneTest, AFailingUpdateStopsNoOtherAndOneRunsOnceAfterBeingToggled) {
  stage.root().CreateChild("a").Add<Probe>(&events).onUpdate = [] { Fail("broken"); };
  Probe& second = stage.root().CreateChild("b").Add<Probe>(&events);
  int updates = 0;
  second.onUpdate = [&] { ++updates; };
  second.SetActive(false);
  // Toggling must not enter the probe twice in the updates, or the count below would be 2.
  second.SetActive(true);

  const ExpectError error("Probe: broken");
  stage.Step(0);
  EXPECT_EQ(updates, 1);
}

TEST_F(SceneTest, WorldPositionsFollowAncestorsAndSurviveReparenting) {
  Node& parent = stage.root().CreateChild("parent");
  Node& child = parent.CreateChild("child");
  child.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(child.position(), (Vec3{1, 0, 0}));

  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalAngle(90);
  parent.SetLocalScale(2);
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
  // the parent to (10, 2, 0).
  EXPECT_LT(Distance(child.position(), {10, 2, 0}), 1e-5f);

  child.SetPosition({4, 4, 4});
  child.SetParent(stage.root(), true);
  EXPECT_LT(Distance(child.localPosition(), {4, 4, 4}), 1e-4f);
  EXPECT_NEAR(child.localRotation().euler().z, 90, 1e-3f);
  EXPECT_LT(Distance(Quat::Euler({20, -50, 130}).euler(), {20, -50, 130}), 1e-3f);
}

TEST_F(SceneTest, PoolsReuseNodesAndForgetADelayOnceTheNodeIsBack) {
  const Template spark("Spark", std::make_shared<Blueprint>(Blueprint{.tag = "Spark"}));
  Pools& pools = stage.pools();
  const Handle<Node> node = &pools.Spawn(spark, stage.root());
  node->SetLocalScale(3);
  pools.Despawn(*node, 1);
  pools.Despawn(*node);
  // Returning a node twice must not pool it twice, or both spawns below would hand out the same
  // one.
  pools.Despawn(*node);

  EXPECT_EQ(&pools.Spawn(spark, stage.root()), node.get());
  EXPECT_NE(&pools.Spawn(spark, stage.root()), node.get());
  EXPECT_EQ(node->localScale(), Vec3::Uniform(1));
  // Two seconds outlast the delay of 1 set before the node was returned; were it still pending, it
  // would take the node from its new user and leave a count of 1.
  stage.Step(2);
  EXPECT_EQ(pools.spawnedCount(spark), 2);

  pools.Despawn(*node, 1);
  stage.Step(2);
  EXPECT_FALSE(node->activeInTree());

  pools.Clear();
  stage.Step(0);
  EXPECT_FALSE(node);
  EXPECT_EQ(stage.root().childCount(), 0);
}

TEST_F(SceneTest, DispatcherRunsEachActionOnceAndLaterOnesInTheNextFrame) {
  stage.root().CreateChild("boot").Add<Dispatcher>();
  int runs = 0;
  const auto handIn = [&] {
    Dispatcher::RunOnMainThread([&] {
      ++runs;
      Dispatcher::RunOnMainThread([&] { runs += 10; });
    });
  };
  std::thread other(handIn);
  handIn();
  // Both actions must be handed in before the first step. They run inside Step on this thread, so
  // the plain int needs no lock.
  other.join();

  stage.Step(0);
  EXPECT_EQ(runs, 2);
  stage.Step(0);
  stage.Step(0);
  // The first step ran two actions for 1 each, the second their two followers for 10 each, and the
  // third found nothing left: 2 + 20 = 22.
  EXPECT_EQ(runs, 22);
}

}  // namespace
}  // namespace qx
