/*
 * Drives popups through showing, hiding, interruption and the back key, partly with the shared
 * popups and partly with ones built from inline markup. Callbacks made by the fixture append words
 * to one list, so a test sees which callbacks ran and in what order. Time passes when a test lets
 * the driver wait or step, which allows checks in the middle of a tween. Input blocking, the back
 * stack and the tutorial flag are global state, read between those steps.
 */
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "core/scene_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/framework/blur.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Seconds the tests wait for a show or hide tween to run out; a delay given to Show comes on top
// of it.
constexpr float kAnimation = 0.2f;

class PopupsTest : public PreviewTest {
 protected:
  PopupController& MakePopup() {
    return Make<PopupController>(R"(<PopupFrame behaviour="PopupController" blur="true"/>)");
  }
  // The word is copied into the action because Ask passes temporaries. The action also holds the
  // fixture, so it must not run after the test has ended.
  Action Note(std::string what) {
    return [this, what] { notes.push_back(what); };
  }
  // The subject doubles as the header text and as the tail of each note, so "accept one" tells
  // both the answer and the request it belongs to. A dialog asked this way has no close button,
  // yet the back key still answers it with the close note.
  void Ask(const std::string& subject) {
    SharedUI().dialog->Init(Note("cancel " + subject), Note("accept " + subject),
                            Note("close " + subject), subject, "", "str_no", "str_yes", false);
  }
  // True for a block from whichever source; it does not tell them apart.
  static bool isBlocked() { return global().eventSystemBlocker().value != BlockerSource::NONE; }

  // Nothing empties this within a test, so an expected list covers all notes since the test began.
  std::vector<std::string> notes;
};

TEST_F(PopupsTest, ShowAndHideBlockInputAndThenComplete) {
  PopupController& popup = MakePopup();
  const Image& blur = popup.blurBackground->node().Require<Image>();
  popup.Init(contexts());
  popup.Show(Note("shown"), /*delay=*/1);
  // Stops 0.1 short of the one second delay. The popup already blocks input, lies on the back
  // stack and has its blur picture, while the window still waits at alpha 0 and three times its
  // size.
  driver().Wait(0.9f);
  EXPECT_EQ(blur.sprite().size(), (Vec2{54, 96}));
  EXPECT_EQ(BackController::Instance().Count(), 1);
  EXPECT_EQ(popup.window->alpha(), 0);
  EXPECT_EQ(popup.window->node().localScale().x, 3);
  EXPECT_TRUE(isBlocked());
  driver().Wait(0.1f + kAnimation);
  EXPECT_EQ(popup.background->alpha(), 1);
  EXPECT_EQ(popup.window->node().localScale().x, 1);
  EXPECT_FALSE(isBlocked());

  // Showing an open popup runs the callback without a new animation, so input is never blocked.
  popup.Show(Note("open already"));
  EXPECT_FALSE(isBlocked());
  // The callback reads isOpen when it runs: the note "closed" proves that the popup has already
  // shut by then. The tutorial flag likewise changes at the end of the hide, not at its start.
  popup.Hide([&] { notes.push_back(popup.isOpen() ? "still open" : "closed"); });
  EXPECT_TRUE(isBlocked());
  EXPECT_FALSE(global().isTutorialPupupHide());
  driver().Wait(kAnimation);
  EXPECT_THAT(notes, ElementsAre("shown", "open already", "closed"));
  EXPECT_EQ(BackController::Instance().Count(), 0);
  EXPECT_TRUE(global().isTutorialPupupHide());
  EXPECT_FALSE(isBlocked());
  EXPECT_FALSE(blur.sprite());
}

// Each new Show or Hide replaces the running one and drops its callback, so of three requests just
// the last leaves a note. The steps between them let each animation begin first.
TEST_F(PopupsTest, OnlyTheLatestAnimationCompletes) {
  PopupController& popup = MakePopup();
  popup.Show(Note("show"));
  driver().Step();
  popup.Hide(Note("first hide"));
  driver().Step();
  // Without disable the popup stays open although its window has faded to 0, and without
  // tutorialEvent the flag stays unset.
  popup.Hide(Note("second hide"), /*disable=*/false, /*tutorialEvent=*/false);
  driver().Wait(kAnimation);
  EXPECT_THAT(notes, ElementsAre("second hide"));
  EXPECT_TRUE(popup.isOpen());
  EXPECT_EQ(popup.window->alpha(), 0);
  EXPECT_FALSE(global().isTutorialPupupHide());

  // An empty action is accepted, and the window fades back in even when Show is told not to enable
  // the popup.
  popup.Show({}, 0, /*enable=*/false);
  driver().Wait(kAnimation);
  EXPECT_EQ(popup.window->alpha(), 1);
}

// A blocker left behind by a cut animation would lock the whole game, so both Kill and destruction
// must lift it, and neither may run the callback.
TEST_F(PopupsTest, AnInterruptedAnimationLeavesInputOn) {
  PopupController& killed = MakePopup();
  killed.Show(Note("killed"));
  killed.Kill();
  EXPECT_FALSE(isBlocked());

  PopupController& destroyed = MakePopup();
  destroyed.Show(Note("destroyed"));
  // Destroys the popup by way of its parent, so its own Hide and Kill are not called.
  destroyed.node().parent()->Destroy();
  driver().Wait(kAnimation);
  EXPECT_FALSE(isBlocked());
  EXPECT_THAT(notes, IsEmpty());
}

// Make returns the outer controller. The window below it belongs to the inner popup, so the outer
// one must find its background and leave its window empty.
TEST_F(PopupsTest, AScreenDoesNotTakeTheWindowOfAPopupInsideIt) {
  const auto& screen = Make<PopupController>(R"(<ScreenFrame behaviour="PopupController">
    <PopupFrame slot="above" behaviour="PopupController"/></ScreenFrame>)");
  EXPECT_TRUE(screen.background);
  EXPECT_FALSE(screen.window);
}

TEST_F(PopupsTest, ARequestDuringTheHideOpensAfterTheAnswerBeforeIt) {
  Ask("one");
  driver().Tap("DialogPopup/acceptButton");
  ASSERT_TRUE(SharedUI().dialog->isClosing());
  // Arrives while the first answer is still hiding. It must wait for that hide to end, or "accept
  // one" would be lost or come after the second dialog.
  Ask("two");
  driver().Wait(kAnimation);
  driver().Expect("DialogPopup/headerText", "two");
  EXPECT_THAT(driver().FindAll("DialogPopup/closeButton"), IsEmpty());
  driver().Back();
  driver().Wait(kAnimation);
  EXPECT_THAT(notes, ElementsAre("accept one", "close two"));

  NotificationPopup& toast = *SharedUI().notification;
  toast.Init("first");
  // Nobody hides the toast; it starts to close by itself.
  Await([&] { return toast.isClosing(); });
  toast.Init("second");
  // Longer than a hide takes, so a toast still open here has been opened again for the second
  // text.
  driver().Wait(0.5f);
  EXPECT_TRUE(toast.isOpen());
}

TEST_F(PopupsTest, AListWithoutACloseButtonNeedsAChoice) {
  ListPopup& list = *SharedUI().list;
  List<ListPopupItem> items;
  for (int i = 0; i < 40; ++i) {
    items.push_back({.text = "row" + std::to_string(i)});
  }
  // Notes "late" if the list were already closing when the choice arrives, so the expected "row39"
  // also proves that the choice is reported before the hide begins.
  list.Init([&](int index) { notes.push_back(list.isClosing() ? "late" : items[index].text); },
            Note("close"), "", items, false);
  // Must do nothing: a "close" note would show up before "row39" in the final check.
  driver().Back();
  driver().Tap("ListPopupButton:row39");
  driver().Absent("ListPopup", 1);
  EXPECT_THAT(notes, ElementsAre("row39"));
}

TEST_F(PopupsTest, BackToSceneClosesWhatLiesAboveItsController) {
  Ask("below");
  auto& menu = Make<SceneController>("<SceneController/>");
  SharedUI().info->Init(Note("info"), "", "", "");
  SharedUI().networkError->Init(Note("error"), "", "", "");
  // No scene entity names the menu's controller yet, so there is nothing to go back to and the
  // popups stay.
  BackController::Instance().BackToScene(SceneState::MAIN_MENU);
  EXPECT_FALSE(SharedUI().info->isClosing());

  global().CreateEntity().AddScene("", SceneState::MAIN_MENU, &menu, SceneLoadState::LOADED);
  BackController::Instance().BackToScene(SceneState::MAIN_MENU);
  driver().Wait(kAnimation);
  // Popups close from the top down, so the later "error" comes first. The dialog opened before the
  // controller lies under it and leaves no note.
  EXPECT_THAT(notes, ElementsAre("error", "info"));
}

// Children are enabled before their parents, yet a popup that opens as its scene comes up takes the
// back key before the scene's own controller, which stays under it.
TEST_F(PopupsTest, APopupThatOpensWithItsSceneLiesAboveTheScenesController) {
  // Counts the back keys it receives. The pointer must be set before the first one, since OnBack
  // writes through it unchecked.
  struct Part : BackHandler {
    int* backs = nullptr;
    void OnBack() override { ++*backs; }
  };
  struct Root : SceneController {
    int* backs = nullptr;
    void OnBack() override { ++*backs; }
  };
  int partBacks = 0;
  int rootBacks = 0;
  // Built inactive so that the root and the popup are enabled together by one SetActive, which is
  // the order under test.
  Node& scene = driver().root().CreateChild("scene", /*active=*/false);
  scene.Add<Root>().backs = &rootBacks;
  scene.CreateChild("popups").CreateChild("popup").Add<Part>().backs = &partBacks;
  const int below = BackController::Instance().Count();
  scene.SetActive(true);
  ASSERT_EQ(BackController::Instance().Count(), below + 2);
  driver().Back();
  EXPECT_EQ(partBacks, 1);
  EXPECT_EQ(rootBacks, 0);
  // One that opens later lies above both.
  int laterBacks = 0;
  scene.CreateChild("later").Add<Part>().backs = &laterBacks;
  driver().Back();
  EXPECT_EQ(laterBacks, 1);
  EXPECT_EQ(partBacks, 1);
}

TEST_F(PopupsTest, WaitingHideRunsItsActionOncePerWaitingPopup) {
  // Takes part in a waiting hide by passing the action on to Hide, which runs it when the hide
  // ends.
  struct BattleWait : PopupController {
    void OnBackHide(Action action) override { Hide(action); }
  };
  Ask("other");
  // The dialog is open but does not take the action, so with no other popup there it is dropped,
  // not kept for the two made next.
  BackController::Instance().WaitingHide(Note("never"));
  driver().root().CreateChild("one").Add<BattleWait>();
  driver().root().CreateChild("two").Add<BattleWait>();
  BackController::Instance().WaitingHide(Note("hidden"));
  driver().Wait(kAnimation);
  EXPECT_THAT(notes, ElementsAre("hidden", "hidden"));
  EXPECT_TRUE(SharedUI().dialog->isOpen());
}

// The screen shows while at least one source is raised, after a delay counted from the first. At
// 0.8 seconds it is still clear; at 1.3 it is full, though IAP has then been up for just 0.8. So
// neither raising IAP nor dropping REST starts the delay again.
TEST_F(PopupsTest, TheWaitingScreenFollowsItsBits) {
  const WaitingUI& waiting = *SharedUI().waiting;
  const auto set = [&](WaitingSource source, bool raised, float seconds) {
    GlobalExtension::SetWaiting(global(), source, raised);
    driver().Wait(seconds);
  };
  set(WaitingSource::REST, true, 0.5f);
  set(WaitingSource::IAP, true, 0.3f);
  EXPECT_EQ(waiting.background->alpha(), 0);
  set(WaitingSource::REST, false, 0.5f);
  EXPECT_EQ(waiting.background->alpha(), 1);

  set(WaitingSource::IAP, false, 0.05f);
  // The hide has run for 0.05 seconds when ROOM is raised, which must bring the screen back.
  ASSERT_TRUE(waiting.isClosing());
  set(WaitingSource::ROOM, true, 1.5f);
  EXPECT_EQ(waiting.background->alpha(), 1);
  set(WaitingSource::ROOM, false, kAnimation);
  EXPECT_FALSE(waiting.isOpen());
  EXPECT_FALSE(global().isTutorialPupupHide());
}

TEST_F(PopupsTest, TheLoadingScreenShowsTheGlobalProgress) {
  SharedUI().loading->ShowForce();
  global().ReplaceLoadingProgress(0.125f, "str_retry");
  driver().Expect("LoadingUI/progressText", "12%");
  driver().Expect("LoadingUI/tipsText", "Retry");
}

// The covered canvas has to run during both tweens, when it still shows through. It stops once the
// screen is fully shown and runs again as soon as the hide starts.
TEST_F(PopupsTest, WhatAScreenCoversIsNotDrawnWhileItIsFullyShown) {
  auto& screen = Make<PopupController>(R"(<Rect><Canvas name="covered"/>
    <PopupController disableCanvas="covered" active="false"/></Rect>)");
  screen.Show();
  EXPECT_TRUE(screen.disableCanvas->isRunning());
  driver().Wait(kAnimation);
  EXPECT_FALSE(screen.disableCanvas->isRunning());
  screen.Hide();
  EXPECT_TRUE(screen.disableCanvas->isRunning());
}

// A second tap on a close button before the hide ends closes nothing more: the popup leaves the
// back stack once and gives the input back.
TEST_F(PopupsTest, ATapOnAClosingPopupsCloseButtonDoesNothing) {
  // Each popup first, with the popups that it opens beside it.
  const std::string chests = R"(<ChestInfo name="chestInfo"/><ChestOpenInfo name="chestOpen"/>)";
  const std::string tower = R"(<TowerInfo name="tower"/>)";
  const std::vector<std::string> popups = {
      R"(<BattleMenuPopup/>)",
      R"(<LeaguesQuests chestOpenInfoPopup="chestOpen"/>)" + chests,
      R"(<LeaguesLeaderboards towerInfoPopup="tower"/>)" + tower,
      R"(<LeaguesRewards towerInfoPopup="tower" chestInfoPopup="chestInfo/chestInfoPopup"/>)" +
          tower + chests,
      R"(<Ratings ratingPopup="rating"/><Rating name="rating" rewardsPopup="rewards"/>)"
      R"(<RatingRewards name="rewards" chestInfoPopup="chestInfo/chestInfoPopup"/>)" +
          chests,
      R"(<RatingRewards chestInfoPopup="chestInfo/chestInfoPopup"/>)" + chests};
  contexts().profile.ReplaceDayRefreshDate(TimeUtils::ServerNow().AddDays(1));
  for (const std::string& parts : popups) {
    const std::string xml = "<Node>" + parts + "</Node>";
    SCOPED_TRACE(xml);
    // Make returns the first controller in the markup, which is why the popup under test leads its
    // string.
    PopupController& popup = Make<PopupController>(xml);
    popup.Init(contexts());
    popup.Show();
    driver().Wait(kAnimation);
    ASSERT_EQ(BackController::Instance().Count(), 1);
    Button& close = popup.node().Find("closeButton")->Require<Button>();
    // Emitted directly, since a hide blocks input and a real tap would not reach the button.
    close.onClick.Emit();
    close.onClick.Emit();
    EXPECT_TRUE(popup.isClosing());
    // A tap that restarted the hide would keep the popup up past the first hide's end.
    driver().Wait(popup.tweenTime * 0.6f);
    // This falls at 0.6 of the hide. The next wait ends at 1.2, past the first hide's end but
    // short of the 1.6 that a restarted one would need.
    close.onClick.Emit();
    driver().Wait(popup.tweenTime * 0.6f);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(BackController::Instance().Count(), 0);
    EXPECT_FALSE(isBlocked());
  }
}

}  // namespace
}  // namespace qx
