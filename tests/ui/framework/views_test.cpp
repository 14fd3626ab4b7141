#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "ui/framework/controls.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/layout_helpers.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/status_views.h"
#include "ui/framework/ui_effects.h"

namespace qx {
namespace {

using testing::ElementsAre;

class ViewsTest : public PreviewTest {
 protected:
  bool isShown(std::string_view query) { return !driver().FindAll(query).empty(); }
};

TEST_F(ViewsTest, ABarShowsItsCountFillAndMarkers) {
  auto& bar = Make<ProgressView>(R"(<CountBar><Rect name="up"/><Rect name="notches"/>
    <element value="10" elementObject="notches"/></CountBar>)");
  const struct {
    float current, max;
    bool showMax;
    const char* text;
    float fill;
    bool glow, up;
  } cases[] = {
      {5, 10, false, "5/10", 0.5f, true, false},      {12, 10, false, "12/10", 1, false, true},
      {0.5f, 10, false, "0/10", 0.05f, false, false}, {7, -1, false, "7", 1, false, true},
      {3, 10, true, "MAX", 1, false, false},          {0, 0, false, "0/0", 0, false, false}};
  for (const auto& state : cases) {
    SCOPED_TRACE(state.text);
    bar.Set(state.current, state.max, state.showMax);
    EXPECT_EQ(bar.count->text(), state.text);
    EXPECT_FLOAT_EQ(bar.fillImage->fillAmount(), state.fill);
    EXPECT_EQ(bar.fillImage->color(), state.fill == 1 ? bar.fullColor : bar.notFullColor);
    EXPECT_EQ(isShown("glow"), state.glow);
    EXPECT_EQ(isShown("up"), state.up);
    EXPECT_EQ(isShown("notches"), state.max == 10);
  }
}

TEST_F(ViewsTest, BadgesAndPricesShowWhatTheyAreGiven) {
  auto& badge = Make<BadgeView>("<Badge/>");
  badge.Set(-3);
  EXPECT_FALSE(isShown("countText"));
  badge.Set(4);
  EXPECT_TRUE(isShown("countText:4"));

  auto& item = Make<ShowCurrencyItem>("<CurrencyItem/>");
  item.FillCurrencyItem({5, CurrencyType::GOLD});
  item.FillCurrencyItem({6, CurrencyType::CRYSTAL});
  item.DisplayCurrency("7", CurrencyType::AVATAR);
  EXPECT_TRUE(isShown("crystalImage") && isShown("currencyText:7") && !isShown("goldImage"));

  for (int type = 0; type <= static_cast<int>(CurrencyType::AVATAR_FRAME); ++type) {
    EXPECT_TRUE(CurrencyIcon(static_cast<CurrencyType>(type))) << type;
  }
}

TEST_F(ViewsTest, ControlsReportOnlyWhatThePlayerDoes) {
  std::vector<std::string> heard;
  auto& toggle = Make<QuorvexToggle>(R"(<Switch name="lamp"><Rect name="onObject"/></Switch>)");
  toggle.onValueChanged.Connect(this, [&](bool on) { heard.push_back(on ? "on" : "off"); });
  toggle.SetIsOn(true);
  EXPECT_TRUE(isShown("onObject"));
  driver().Tap("lamp");
  EXPECT_FALSE(isShown("onObject"));

  Make<HoldButton>(R"(<HoldIconButton name="peek"/>)")
      .Init([&] { heard.push_back("down"); }, [&] { heard.push_back("up"); });
  driver().Tap("peek");
  EXPECT_THAT(heard, ElementsAre("off", "down", "up"));
}

TEST_F(ViewsTest, RectanglesFollowTheScreen) {
  const auto& safe = Make<SafeAreaUI>(R"(<SafeAreaUI coefficients="1 0 1 0.5"/>)");
  auto& aspect = Make<AspectSizeSet>(R"(<AspectSizeSet aspect="0.5" width="1060"/>)");
  const auto& canvas = Make<CanvasAspectSetter>("<CanvasAspectSetter/>").node().Require<Canvas>();
  Service<Device>().info.screenInsets = {.left = 54, .bottom = 30, .top = 192};
  driver().Step();
  EXPECT_NEAR(Distance(safe.transform().screenRect().min(), {54, 0}), 0, 0.01);
  EXPECT_NEAR(Distance(safe.transform().screenRect().max(), {540, 864}), 0, 0.01);
  EXPECT_NEAR(aspect.transform().height(), 530, 0.1);

  game().app().Resize({720, 960});
  driver().Step();
  aspect.transform().SetWidth(1200);
  EXPECT_EQ(aspect.transform().size(), (Vec2{1200, 600}));
  EXPECT_NEAR(canvas.referenceWidth(), 1413.33, 0.01);
}

TEST_F(ViewsTest, RewardParticlesFlyToTheirCounterAndReturnToThePool) {
  auto& attractor = Make<ParticleAttractorBhv>(R"(<Attractor anchor="top-left"/>)");
  attractor.Burst({400, 100});
  auto& system = *attractor.node().GetInChildren<ParticleSystem>();
  const auto distance = [&] {
    const Vec3 place = system.node().localToWorld().MapPoint(system.particles().at(0).position);
    return Distance(place, attractor.node().position());
  };
  driver().Wait(0.3f);
  EXPECT_GT(distance(), 700);
  driver().Wait(0.55f);
  EXPECT_LT(distance(), 1);
  driver().Wait(0.5f);
  EXPECT_EQ(game().app().stage().pools().spawnedCount(attractor.particlePrefab), 0);
}

TEST_F(ViewsTest, TimedEffectsStartOverWhenShownAgain) {
  auto& timed = Make<UiEffectTimed>(R"(<UiEffectTimed name="flash" scaleTransform="."/>)");
  auto& channel = Make<UiEffectShow>(R"(<UiEffectShow duration="1">
    <Rect name="channelAvatarEffect"/><Rect name="channelBottleEffect"/></UiEffectShow>)");
  for (int round = 0; round < 2; ++round) {
    timed.SetActive(false);
    timed.SetActive(true);
    channel.ShowEffect(PlayerUiEffectTrigger::EXTRACTION_CHANNEL);
    driver().Wait(0.75f);
    EXPECT_NEAR(timed.node().localScale().x, 0.75, 0.03);
    EXPECT_TRUE(timed.isRunning() && isShown("channelBottleEffect"));
  }
  driver().Wait(0.3f);
  EXPECT_FALSE(timed.isRunning() || isShown("channelBottleEffect"));
}

}  // namespace
}  // namespace qx
