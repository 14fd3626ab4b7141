/*
 * Steps small scenes, written as inline XML, to check two helpers of tower views: one turns
 * animation events into particle bursts, the other shows a clan war defender and the cross over
 * it. The first test loads a scene for each case and lets the animator run. The second calls Init
 * on the same view for case after case and reads the nodes right after it, with no frame between.
 */
#include "battle/view/tower_parts.h"

#include <gtest/gtest.h>

#include "battle/view/defender_attack_view.h"
#include "data/rest/clan_war_info.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/app/scene_test.h"

namespace qx {
namespace {

class TowerPartsTest : public SceneTest {
 protected:
  // The sum of sixtieths is a float, so a wait of 0.1 takes six or seven steps; the tests leave
  // room for one more or less.
  void Wait(float seconds) {
    for (float passed = 0; passed < seconds; passed += 1.0f / 60) {
      app.Step();
    }
  }
};

// Each clip's event fires its own burst; an event of another helper fires none.
TEST_F(TowerPartsTest, AMechsAttackClipsFireTheBurstOfTheirShot) {
  const struct {
    const char* clip;
    bool shot, rocket;
  } cases[] = {{"fire", true, false}, {"launch", false, true}, {"wave", false, false}};
  for (const auto& row : cases) {
    Node& scene = Load(R"(<Node>
      <MechAnimationEvents name="mech" behaviour="Animator" shotPS="shot" rocketShotPS="rocket">
        <ParticleSystem name="shot" playOnEnable="false" sprites="flag" burst="4"/>
        <ParticleSystem name="rocket" playOnEnable="false" sprites="flag" burst="4"/>
        <clip name="fire" duration="0.2" events="0.05: PlayShot"/>
        <clip name="launch" duration="0.2" events="0.05: PlayRocketShot"/>
        <clip name="wave" duration="0.2" events="0.05: reveal"/>
      </MechAnimationEvents>
    </Node>)");
    app.Step();
    const auto alive = [&](std::string_view name) {
      return scene.Find(name)->Require<ParticleSystem>().IsAlive();
    };
    EXPECT_FALSE(alive("shot") || alive("rocket"));
    // The event is due at 0.05 of a clip that lasts 0.2, so a wait of 0.1 passes the event while
    // the clip still runs.
    scene.Find("mech")->Require<Animator>().SetTrigger(row.clip);
    Wait(0.1f);
    EXPECT_EQ(alive("shot"), row.shot) << row.clip;
    EXPECT_EQ(alive("rocket"), row.rocket) << row.clip;
  }
}

TEST_F(TowerPartsTest, ADefenderPlaceShowsItsDefenderAndACrossOnceItIsBeaten) {
  Node& scene = Load(R"(<Node>
    <DefenderAttackView name="mark" defenderImage="defender" crossImage="cross">
      <Node name="defender"/>
      <Node name="cross"/>
    </DefenderAttackView>
  </Node>)");
  // The id decides before the death flag: with id 0 the place counts as empty, and even the cross
  // stays hidden although death is set.
  const ClanWarDefender empty{.id = 0, .death = true};
  const ClanWarDefender standing{.id = 3};
  const ClanWarDefender beaten{.id = 3, .death = true};
  const struct {
    const ClanWarDefender* defender;
    bool image, cross;
  } cases[] = {{nullptr, false, false},
               {&empty, false, false},
               {&standing, true, false},
               {&beaten, true, true}};
  auto& mark = scene.Find("mark")->Require<DefenderAttackView>();
  for (const auto& row : cases) {
    mark.Init(row.defender);
    EXPECT_EQ(scene.Find("defender")->activeSelf(), row.image);
    EXPECT_EQ(scene.Find("cross")->activeSelf(), row.cross);
  }
}

}  // namespace
}  // namespace qx
