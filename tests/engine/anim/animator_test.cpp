/*
 * Plays the clips of the "Puppet" template step by step and checks the pose, the current clip and
 * the log of events. The log takes event names as they are and marks completed clips with an
 * exclamation mark, so a single string shows the order of both. The tests cover triggers, resting
 * clips, queues, layers and what happens when the node is switched off and on.
 */
#include "engine/anim/animator.h"

#include "engine/app/scene_test.h"
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

class AnimatorTest : public SceneTest {
 protected:
  AnimatorTest() {
    animator.onEvent.Connect(&scene, [this](const std::string& name) { log += name + " "; });
    animator.onComplete.Connect(&scene, [this](const std::string& name) { log += name + "! "; });
  }

  Node& scene = app.stage().LoadScene(app.stage().Get<TemplateSource>().Get("Puppet"));
  Animator& animator = scene.Require<Animator>();
  Node& body = *scene.Find("body");
  SpriteRenderer& look = body.Require<SpriteRenderer>();
  std::string log;
};

TEST_F(AnimatorTest, TracksAreRelativeToARestPoseThatOthersMayMove) {
  app.Step(0.5f);
  EXPECT_EQ(body.localPosition(), (Vec3{1, 1, 0}));
  body.SetLocalPosition({5, 0, 0});
  app.Step(1);
  app.Step(0);
  // The outside move replaced the rest position, and the clip's offset of 1 in y is added to it.
  // Stop takes only that offset away.
  EXPECT_EQ(body.localPosition(), (Vec3{5, 1, 0}));
  animator.Stop();
  EXPECT_EQ(body.localPosition(), (Vec3{5, 0, 0}));
}

TEST_F(AnimatorTest, ATriggerPlaysAtItsSpeedAndGivesWayToTheRestingClip) {
  animator.SetFloat("AttackSpeed", 2);
  animator.SetTrigger("attack");
  // A trigger without a clip is ignored, whereas Play throws for an unknown name.
  animator.SetTrigger("unknown");
  animator.SetBool("walk", true);
  // At speed 2 this is half a second into the clip.
  app.Step(0.25f);
  EXPECT_EQ(body.localScale().x, 4);
  EXPECT_TRUE(scene.Find("flash")->activeSelf());
  app.Step(5);
  EXPECT_EQ(log, "aim shoot attack! ");
  EXPECT_EQ(animator.current(), "walk");
  EXPECT_EQ(body.localScale().x, 2);
  EXPECT_FALSE(scene.Find("flash")->activeSelf());
  animator.SetBool("walk", false);
  EXPECT_EQ(animator.current(), "idle");
}

TEST_F(AnimatorTest, AHeldClipStaysUntilTheNodeIsReused) {
  animator.SetBool("walk", true);
  animator.SetTrigger("death");
  app.Step(2);
  animator.SetBool("walk", false);
  EXPECT_EQ(look.color().a, 0);
  // Switching the node off and on ends the held clip and restores the alpha that it had taken to
  // 0.
  scene.SetActive(false);
  scene.SetActive(true);
  EXPECT_EQ(look.color().a, 1);
  EXPECT_EQ(animator.current(), "idle");
}

TEST_F(AnimatorTest, QueuesLayersAndSkinsMayBeSetWhileInactive) {
  scene.SetActive(false);
  animator.Play("attack");
  // Queued as a loop, so it completes again and again, while the walk on layer 1 completes once.
  animator.Queue("death", true);
  animator.Play("walk", false, 1);
  animator.SetSkin("ame");
  scene.SetActive(true);
  for (int i = 0; i < 3; ++i) {
    app.Step(1);
  }
  EXPECT_EQ(log, "aim shoot attack! walk! death! death! ");
  EXPECT_EQ(look.sprite().name(), "frame");
}

TEST_F(AnimatorTest, AHandlerThatStartsAnotherClipEndsTheOldOnesEvents) {
  // The fixture's handler was connected first and logs "aim" before this one switches clips;
  // "shoot" and the completion must not follow.
  animator.onEvent.Connect(&scene, [this](const std::string&) { animator.Play("walk"); });
  animator.Play("attack");
  app.Step(2);
  EXPECT_EQ(log, "aim ");
}

TEST_F(AnimatorTest, MistakesInClipsAreRefused) {
  EXPECT_THROW(animator.Play("unknown"), Error);
  for (const char* clip : {R"(<clip next="unknown"/>)", R"(<clip><track alpha="1"/></clip>)",
                           R"(<clip><track angle="1: 0, 0: 9"/></clip>)"}) {
    EXPECT_THROW(Load(fmt::format("<Animator>{}</Animator>", clip)), Error) << clip;
  }
}

}  // namespace
}  // namespace qx
