#include <gtest/gtest.h>

#include "core/client_test.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world.h"
#include "engine/ui/rect_transform.h"

namespace qx {
namespace {

// The first battle's lesson, as a new player meets it: its tips leave in sight what they speak of.
class TutorialTipsTest : public ClientTest {
 protected:
  TutorialTipsTest() { playsBattles = true; }

  void EnterLesson() {
    Boot();
    driver().Until("BattleController", 60);
    driver().Absent("LoadingUI", 30);
    driver().Tap("TutorialDialogPopup/tapButton");
    driver().Absent("TutorialDialogPopup", Driver::kPatience);
  }
  // Once it has come and has been laid out where it goes.
  Rect TipSaying(std::string_view text) {
    driver().Expect("TutorialHighlight/text", text);
    driver().Wait(0.3f);
    return Screen("TutorialHighlight/textPanel");
  }
  Rect Screen(std::string_view query) {
    return driver().Until(query, 0).Require<RectTransform>().screenRect();
  }
  // Where the opponent's field lies on the screen.
  Rect EnemyField() {
    const Node& field = driver().Until("enemyField", 0);
    const Camera& camera = *game().app().stage().Get<World>().camera();
    const Vec3 at = field.position();
    const Vec2 half = field.Require<SpriteRenderer>().size() / 2;
    return Rect::FromCorners(camera.WorldToScreen({at.x - half.x, at.y - half.y, 0}),
                             camera.WorldToScreen({at.x + half.x, at.y + half.y, 0}));
  }
};

TEST_F(TutorialTipsTest, TheBuildTipsLeaveTheVitalPowerToSpendInSight) {
  EnterLesson();
  const Rect vitalPower = Screen("battleHud/vitalPowerText");
  const Rect build = Screen("battleHud/buildButton");
  for (const std::string_view text : {"Tap*Build*", "Build*another*one!"}) {
    const Rect tip = TipSaying(text);
    EXPECT_FALSE(tip.Overlaps(vitalPower)) << text;
    EXPECT_FALSE(tip.Overlaps(build)) << text;
    EXPECT_GE(tip.min().x, 0) << text;
    driver().Tap("battleHud/buildButton");
  }
}

TEST_F(TutorialTipsTest, TheMergeTipStandsClearOfBothBoards) {
  EnterLesson();
  driver().Tap("battleHud/buildButton");
  driver().Expect("TutorialHighlight/text", "Build*another*one!");
  driver().Tap("battleHud/buildButton");
  const Rect tip = TipSaying("Drag*a*tower*");
  const Rect field = EnemyField();
  // Pixels count from the bottom: the tip is above the opponent's field, and the skip button stays
  // free below it.
  EXPECT_GE(tip.min().y, field.max().y);
  EXPECT_FALSE(tip.Overlaps(Screen("TutorialHighlight/skipButton")));
}

}  // namespace
}  // namespace qx
