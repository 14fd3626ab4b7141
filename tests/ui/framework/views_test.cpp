/*
 * Builds small interface widgets from inline markup, moves them by direct calls, taps or passing
 * time, and checks what they then show. Make hands back the component under test, and a test
 * reaches its engine parts and neighbours through that component's node. Some widgets answer a
 * call at once, while others take up a change with the next frame, so there a driver step or wait
 * stands between the change and the check. Many expected values are worked out from the numbers in
 * the markup.
 */
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/device/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "ui/framework/controls.h"
#include "ui/framework/currency_views.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/layout_helpers.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/property_block_editor.h"
#include "ui/framework/status_views.h"
#include "ui/framework/transform_extensions.h"
#include "ui/framework/ui_effects.h"

namespace qx {
namespace {

using testing::ElementsAre;

class ViewsTest : public PreviewTest {
 protected:
  // Tests also use this to prove that something is hidden, so it relies on FindAll leaving out
  // nodes that are not shown. A query may add a text after a colon, as in "countText:4", and then
  // the text has to match too.
  bool isShown(std::string_view query) { return !driver().FindAll(query).empty(); }
};

TEST_F(ViewsTest, ABarShowsItsCountFillAndMarkers) {
  auto& bar = Make<ProgressView>(R"(<CountBar><Rect name="up"/><Rect name="notches"/>
    <element value="10" elementObject="notches"/></CountBar>)");
  // The fill is current / max held to 1, so 12 of 10 fills 1 while the text keeps "12/10". The
  // text drops the fraction: 0.5 reads "0" though the fill is 0.05. A max of -1 means no limit,
  // which leaves the bare count and a full bar. With showMax the text is "MAX" and the bar full at
  // 3 of 10, yet "up" stays hidden. For 0 of 0 the fill is 0, not the result of a division by
  // zero.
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
    // One bar goes through all the cases, so each Set must also undo the last one: "up", shown at
    // 12 of 10, has to be gone again at 0.5 of 10.
    bar.Set(state.current, state.max, state.showMax);
    EXPECT_EQ(bar.count->text(), state.text);
    EXPECT_FLOAT_EQ(bar.fillImage->fillAmount(), state.fill);
    EXPECT_EQ(bar.fillImage->color(), state.fill == 1 ? bar.fullColor : bar.notFullColor);
    EXPECT_EQ(isShown("glow"), state.glow);
    EXPECT_EQ(isShown("up"), state.up);
    // The markup ties "notches" to the value 10, and it is the max that is matched against it, not
    // the count.
    EXPECT_EQ(isShown("notches"), state.max == 10);
  }
}

TEST_F(ViewsTest, BadgesAndPricesShowWhatTheyAreGiven) {
  auto& badge = Make<BadgeView>("<Badge/>");
  // A count below zero hides the number altogether.
  badge.Set(-3);
  EXPECT_FALSE(isShown("countText"));
  badge.Set(4);
  EXPECT_TRUE(isShown("countText:4"));

  auto& item = Make<ShowCurrencyItem>("<CurrencyItem/>");
  // The same item is filled three times, and each call must replace what the last one left. The
  // crystal takes the gold's picture away, and the call for AVATAR changes the text from 6 to 7
  // with the crystal picture still showing.
  item.FillCurrencyItem({5, CurrencyType::GOLD});
  item.FillCurrencyItem({6, CurrencyType::CRYSTAL});
  item.DisplayCurrency("7", CurrencyType::AVATAR);
  EXPECT_TRUE(isShown("crystalImage") && isShown("currencyText:7") && !isShown("goldImage"));

  // Walks the enum by number from 0 to AVATAR_FRAME, so a currency added after AVATAR_FRAME is not
  // covered until this bound moves.
  for (int type = 0; type <= static_cast<int>(CurrencyType::AVATAR_FRAME); ++type) {
    EXPECT_TRUE(CurrencyIcon(static_cast<CurrencyType>(type))) << type;
  }
}

// An emoji's animation goes through its frames: round and round, or once and then it rests on the
// last. Each run's end is told.
TEST_F(ViewsTest, AnEmojiAnimationLoopsOrPlaysOnceAndTellsEachRunsEnd) {
  auto& animation = Make<EmojiAnimation>(R"(<Image behaviour="EmojiAnimation"/>)");
  int ends = 0;
  animation.onComplete.Connect(this, [&] { ++ends; });
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    ends = 0;
    animation.SetAnimation(0, "emoji_smile", loop);
    ASSERT_GT(animation.frameCount(), 1);
    EXPECT_EQ(animation.node().Require<Image>().sprite().name(), "emoji_smile");
    // Two and a half lengths put the check in the middle of a run, away from a frame where a run
    // ends. A loop has then ended twice, a single run once.
    driver().Wait(animation.length() * 2.5f);
    EXPECT_EQ(ends, loop ? 2 : 1);
    EXPECT_EQ(animation.isPlaying(), loop);
    if (!loop) {
      EXPECT_EQ(animation.frame(), animation.frameCount() - 1);
      // The first frame's sprite has the bare name and later ones carry their index, so with N
      // frames the last is "emoji_smile_" and N - 1.
      EXPECT_EQ(animation.node().Require<Image>().sprite().name(),
                "emoji_smile_" + std::to_string(animation.frameCount() - 1));
    }
  }
  // Initialize after a finished single run must not start another: the count stays at the 1 of the
  // last pass, though more than a whole length goes by.
  animation.Initialize();
  driver().Wait(animation.length() + 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(ViewsTest, ControlsReportOnlyWhatThePlayerDoes) {
  std::vector<std::string> heard;
  auto& toggle = Make<QuorvexToggle>(R"(<Switch name="lamp"><Rect name="onObject"/></Switch>)");
  toggle.onValueChanged.Connect(this, [&](bool on) { heard.push_back(on ? "on" : "off"); });
  // The listener is already connected here, so a report of this change would be heard. The list
  // checked below begins with "off", from the tap: setting the value in code moves the picture but
  // tells nobody.
  toggle.SetIsOn(true);
  EXPECT_TRUE(isShown("onObject"));
  driver().Tap("lamp");
  EXPECT_FALSE(isShown("onObject"));

  Make<HoldButton>(R"(<HoldIconButton name="peek"/>)")
      .Init([&] { heard.push_back("down"); }, [&] { heard.push_back("up"); });
  // One tap is both a press and a release, so each of the two callbacks runs once, in that order.
  driver().Tap("peek");
  EXPECT_THAT(heard, ElementsAre("off", "down", "up"));
}

TEST_F(ViewsTest, RectanglesFollowTheScreen) {
  const auto& safe = Make<SafeAreaUI>(R"(<SafeAreaUI coefficients="1 0 1 0.5"/>)");
  // With rectTransform given, the component fits the named node instead of its own, so the test
  // measures "fitted".
  const auto& other = Make<SafeAreaUI>(R"(<Rect><Rect name="fitted"/>
    <SafeAreaUI rectTransform="fitted" coefficients="0 1 0 0"/></Rect>)");
  const RectTransform& fitted = other.node().parent()->Find("fitted")->Require<RectTransform>();
  auto& aspect = Make<AspectSizeSet>(R"(<AspectSizeSet aspect="0.5" width="1060"/>)");
  const auto& canvas = Make<CanvasAspectSetter>("<CanvasAspectSetter/>").node().Require<Canvas>();
  // The insets change after the widgets were built, so the step that follows is what lets them fit
  // themselves anew.
  Service<Device>().info.screenInsets = {.left = 54, .bottom = 30, .top = 192};
  driver().Step();
  EXPECT_NEAR(Distance(safe.transform().screenRect().min(), {54, 0}), 0, 0.01);
  // The top inset of 192 counts by its coefficient 0.5, so the upper edge is 960 - 96 = 864. The
  // left inset counts in full and the bottom one not at all, hence the corner at 54, 0 above.
  EXPECT_NEAR(Distance(safe.transform().screenRect().max(), {540, 864}), 0, 0.01);
  EXPECT_NEAR(Distance(fitted.screenRect().min(), {0, 30}), 0, 0.01);
  EXPECT_NEAR(Distance(fitted.screenRect().max(), {540, 960}), 0, 0.01);
  // The height is the width times the aspect: 1060 * 0.5 = 530.
  EXPECT_NEAR(aspect.transform().height(), 530, 0.1);

  game().app().Resize({720, 960});
  driver().Step();
  aspect.transform().SetWidth(1200);
  // No step since SetWidth: the height has to follow the width at once, 1200 * 0.5 = 600.
  EXPECT_EQ(aspect.transform().size(), (Vec2{1200, 600}));
  // The screen went from 540 to 720 wide at the same height, and 1060 * 720 / 540 = 1413.33.
  EXPECT_NEAR(canvas.referenceWidth(), 1413.33, 0.01);
}

TEST_F(ViewsTest, ATabsAnimationFollowsItsToggleAndTheFinger) {
  auto& tab = Make<ToggleAnimation>(R"(<Toggle name="tab" behaviour="ToggleAnimation" size="100">
    <clip name="Normal" duration="5"/><clip name="Selected" duration="5"/>
    <clip name="Pressed" duration="5"/></Toggle>)");
  const Animator& animator = tab.node().Require<Animator>();
  auto& toggle = tab.node().Require<Toggle>();
  EXPECT_EQ(animator.current(), "Normal");
  driver().Tap("tab");
  EXPECT_EQ(animator.current(), "Selected");
  // The pointer handlers are called directly, which gives a press without a release. Leaving the
  // tab then returns it to the clip of the toggle's state, here Selected, as the tap had switched
  // it on.
  tab.OnPointerDown({});
  EXPECT_EQ(animator.current(), "Pressed");
  tab.OnPointerExit({});
  EXPECT_EQ(animator.current(), "Selected");
  // A silent change sends no notice, so the clip stays behind the toggle until Refresh reads the
  // state again.
  toggle.SetOnSilently(false);
  EXPECT_EQ(animator.current(), "Selected");
  tab.Refresh();
  EXPECT_EQ(animator.current(), "Normal");
}

TEST_F(ViewsTest, ALanguageRowActsOnlyWhenItIsSwitchedOn) {
  int chosen = 0;
  auto& row = Make<LanguageToggle>(R"(<LanguageRow name="german"/>)");
  row.Init("Deutsch", [&] { ++chosen; });
  EXPECT_TRUE(isShown("german/text:Deutsch"));
  driver().Tap("german");
  // The second tap finds the row already on. It does not switch it on again, so the callback is
  // not run a second time.
  driver().Tap("german");
  EXPECT_EQ(chosen, 1);
}

TEST_F(ViewsTest, AGridSpreadsItsColumnsWithTheWidthBeyondItsRangeToo) {
  auto& setter = Make<GridSpacingSetter>(R"(<Rect><Rect name="ref" size="800 100"/>
    <Grid name="grid" cell="100" gap="5 7" behaviour="GridSpacingSetter" refRect="ref" grid="."
          minWidth="600" maxWidth="1000" minXSpacing="10" maxXSpacing="50"/></Rect>)");
  const Grid& grid = setter.node().Require<Grid>();
  RectTransform& ref = setter.node().parent()->Find("ref")->Require<RectTransform>();
  // The gap runs in a straight line through both ends of the range: 10 + (width - 600) * 40 / 400.
  // At 800 that is 30. It is not held at the ends, so 1200 gives 70 and 400 gives -10. The
  // vertical gap of 7 from the markup must survive.
  const struct {
    float width, gap;
  } cases[] = {{800, 30}, {600, 10}, {1200, 70}, {400, -10}};
  for (const auto [width, gap] : cases) {
    ref.SetWidth(width);
    setter.SetSpacing();
    EXPECT_EQ(grid.gap(), (Vec2{gap, 7})) << width;
  }
}

TEST_F(ViewsTest, AWidthFollowsItsReferenceUpToTheCap) {
  auto& capped = Make<RectTransformMaxWidth>(R"(<Rect><Rect name="ref" size="900 10"/>
    <Rect name="capped" behaviour="RectTransformMaxWidth" refRectTransform="ref" size="10 40"/>
    </Rect>)");
  driver().Step();
  EXPECT_EQ(capped.transform().size(), (Vec2{900, 40}));
  capped.node().parent()->Find("ref")->Require<RectTransform>().SetWidth(1200);
  driver().Step();
  // The reference is now 1200 wide, but the width stops at 1060, a cap the markup leaves to the
  // component. The height of 40 is never touched.
  EXPECT_EQ(capped.transform().size(), (Vec2{1060, 40}));
}

TEST_F(ViewsTest, AShownControlRectHoldsItsScrollViewAtTheStart) {
  // The content is 3000 high in a list of 400, so there is room to scroll. The lock starts
  // inactive, so that switching it on happens within the test, after the list has been moved from
  // its start.
  auto& lock = Make<ControlRect>(R"(<Rect><ScrollList name="list" size="400">
    <Rect height="3000"/></ScrollList>
    <Rect name="lock" behaviour="ControlRect" scrollRect="list" active="false"/></Rect>)");
  auto& list = lock.node().parent()->Find("list")->Require<ScrollView>();
  driver().Step();
  list.SetVerticalPosition(0.5f);
  lock.SetActive(true);
  // Checked without a step: activation itself puts the content back and disables the list.
  EXPECT_EQ(list.content().anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(list.enabled());
  lock.SetActive(false);
  EXPECT_TRUE(list.enabled());
}

TEST_F(ViewsTest, RewardParticlesFlyToTheirCounterAndReturnToThePool) {
  auto& attractor = Make<ParticleAttractorBhv>(R"(<Attractor anchor="top-left"/>)");
  attractor.Burst({400, 100});
  auto& system = *attractor.node().GetInChildren<ParticleSystem>();
  // Particle positions are local to their system, so they are mapped to the world before being
  // measured against the attractor. It reads the first particle, so it may be called only while
  // one is alive.
  const auto distance = [&] {
    const Vec3 place = system.node().localToWorld().MapPoint(system.particles().at(0).position);
    return Distance(place, attractor.node().position());
  };
  // The waits add up: at 0.3 s the particle is still far off, at 0.85 s it has arrived, and by
  // 1.35 s the system must be back in its pool.
  driver().Wait(0.3f);
  EXPECT_GT(distance(), 700);
  driver().Wait(0.55f);
  EXPECT_LT(distance(), 1);
  driver().Wait(0.5f);
  EXPECT_EQ(game().app().stage().pools().spawnedCount(attractor.particlePrefab), 0);
}

TEST_F(ViewsTest, AnOldRotationTurnsAboutItsAxisWithTheGamesTime) {
  const auto& spinner = Make<ConstantRotationOld>(
      R"(<Rect behaviour="ConstantRotationOld" axis="0 0 3" speed="90" angle="10"/>)");
  driver().Wait(0.5f);
  // 10 degrees to start with and 90 * 0.5 = 45 more make 55. The axis has length 3, which must not
  // speed up the turning: that would give 145.
  EXPECT_NEAR(spinner.node().localRotation().euler().z, 55, 1);
}

TEST_F(ViewsTest, APropertyBlockOverridesWhatItsRendererDraws) {
  auto& editor = Make<PropertyBlockEditor>(R"(<SpriteRenderer sprite="knob" color="#ff0000"
      order="3" behaviour="PropertyBlockEditor" layer="Effects" orderInLayer="9">
    <customColor nameKey="_Color" color="#00ff00"/><customColor nameKey="_Rim" color="#0000ff"/>
    <customTexture nameKey="_MainTex" tex="icon_check"/>
    <customFloat nameKey="_Grey" value="1"/>
    <Node active="false"><SpriteRenderer name="hidden" sprite="knob"/></Node></SpriteRenderer>)");
  const auto& renderer = editor.node().Require<SpriteRenderer>();
  EXPECT_EQ(renderer.layer, SortingLayer::Effects);
  // The editor's layer reaches the renderer, but its orderInLayer of 9 does not: the order stays
  // the 3 of the renderer's own attribute.
  EXPECT_EQ(renderer.order, 3);
  PropertyBlock block;
  renderer.GetPropertyBlock(block);
  ASSERT_TRUE(block.FindColor("_Rim"));
  EXPECT_EQ(*block.FindColor("_Rim"), Color::Rgb(0x0000ff));

  DrawList list;
  list.Reset({540, 960});
  renderer.Draw(list, {});
  ASSERT_EQ(list.commands().size(), 1u);
  const DrawList::Command& drawn = list.commands()[0];
  // The block wins over the renderer's own values: green replaces the red of the markup, _Grey at
  // 1 turns the drawing grey, and _MainTex takes the place of the sprite's picture.
  EXPECT_EQ(drawn.paint.color, Color::Rgb(0x00ff00));
  EXPECT_TRUE(drawn.paint.grey);
  EXPECT_EQ(drawn.picture, block.FindTexture("_MainTex")->picture());
  EXPECT_NE(drawn.picture, renderer.sprite().picture());

  TransformExtensions::SetLayerRecoursively(editor.node(), SortingLayer::Overlay);
  EXPECT_EQ(renderer.layer, SortingLayer::Overlay);
  // The child sits under an inactive node, so this shows that the walk reaches hidden nodes as
  // well.
  EXPECT_EQ(editor.node().Find("hidden")->Require<SpriteRenderer>().layer, SortingLayer::Overlay);
}

TEST_F(ViewsTest, TimedEffectsStartOverWhenShownAgain) {
  auto& timed = Make<UiEffectTimed>(R"(<UiEffectTimed name="flash" scaleTransform="."/>)");
  auto& channel = Make<UiEffectShow>(R"(<UiEffectShow duration="1">
    <Rect name="channelAvatarEffect"/><Rect name="channelBottleEffect"/></UiEffectShow>)");
  // Each round waits 0.75 s of effects that last 1 s. Without a fresh start the second round would
  // stand at 1.5 s, with the scale past 0.75 and both effects over.
  for (int round = 0; round < 2; ++round) {
    timed.SetActive(false);
    timed.SetActive(true);
    channel.ShowEffect(PlayerUiEffectTrigger::EXTRACTION_CHANNEL);
    driver().Wait(0.75f);
    EXPECT_NEAR(timed.node().localScale().x, 0.75, 0.03);
    EXPECT_TRUE(timed.isRunning() && isShown("channelBottleEffect"));
  }
  // 0.75 + 0.3 = 1.05 s since the last start, just past the end of both.
  driver().Wait(0.3f);
  EXPECT_FALSE(timed.isRunning() || isShown("channelBottleEffect"));

  // Destroyed, it stops the growing of another node.
  auto& apart = Make<UiEffectTimed>(R"(<Rect><Rect name="grown"/>
    <UiEffectTimed name="grower" scaleTransform="grown" time="1"/></Rect>)");
  const Node& grown = *apart.node().parent()->Find("grown");
  driver().Wait(0.5f);
  apart.node().Destroy();
  driver().Step();
  // Taken after the step that follows Destroy, about halfway through the growth. Another 0.3 s
  // would have raised it visibly, so an exactly equal scale means that nothing drives the node any
  // more.
  const float scale = grown.localScale().x;
  driver().Wait(0.3f);
  EXPECT_GT(scale, 0.1f);
  EXPECT_EQ(grown.localScale().x, scale);
}

}  // namespace
}  // namespace qx
