#include "drive/driver.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>
#include <thread>

#include <fmt/ranges.h>

#include "core/bootstrap_ui/boot_screens.h"
#include "core/scene_controller.h"
#include "drive/node_query.h"
#include "ecs/contexts.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pager.h"
#include "engine/ui/scroll_view.h"
#include "ui/framework/back_handler.h"

namespace qx {
namespace {

constexpr int kDragFrames = 8;
// The pointer rests this long before it lets go, so that nothing coasts on.
constexpr float kDragRestSeconds = 0.4f;

// How the messages name what raised the event blocker.
constexpr std::pair<BlockerSource, std::string_view> kBlockerNames[] = {
    {BlockerSource::POPUP_SHOW_HIDE, "a popup that shows or hides"},
    {BlockerSource::MENU_SCROLL, "the menu's scroll"},
    {BlockerSource::ANIMATION, "an animation"},
    {BlockerSource::RATE, "the rating"},
};

// The buttons that close what they are on, in the order that a player would try them.
constexpr std::string_view kClosingButtons[] = {
    "closeButton",  "cancelButton", "backButton", "skipButton",   "continueButton", "okButton",
    "actionButton", "takeButton",   "nextButton", "acceptButton", "retry",
};

// The middle first, then places around it, for what is partly covered.
std::vector<Vec2> SpotsIn(const Rect& box) {
  std::vector<Vec2> spots;
  for (const float y : {0.5f, 0.8f, 0.2f, 0.97f, 0.03f}) {
    for (const float x : {0.5f, 0.2f, 0.8f}) {
      spots.push_back(box.min() + box.size() * Vec2{x, y});
    }
  }
  return spots;
}

// What the back key acts on, for messages.
std::string TopScreen() {
  const BackController* back = BackController::FindInstance();
  const BackHandler* top = back ? back->Top() : nullptr;
  return top ? top->node().path() : "nothing";
}

Rect ScreenBox(const Node& node) {
  const RectTransform* rect = node.GetInParents<RectTransform>();
  return rect ? rect->screenRect() : Rect{};
}

}  // namespace

Driver::Driver(GameOptions options, float hoursOn)
    : _options(std::move(options)), _random(_options.app.seed) {
  if (_options.dataDir.empty()) {
    _options.dataDir = _scratch.path();
  }
  if (Game::UsesLocalServer(_options)) {
    _options.app.clock = &_clock;
    // The battle's chance is seeded by the clock's millisecond.
    _clock.Advance(TimeSpan::FromMilliseconds(_options.app.seed % 1000));
  }
  Restart(hoursOn);
}

void Driver::Restart(float hoursAway) {
  if (_game) {
    _game->app().Quit();
    Step();
    _game.reset();
  }
  MoveClockOn(hoursAway);
  _game = std::make_unique<Game>(_options);
  Step();
}

Node& Driver::root() {
  return _game->app().stage().root();
}

std::vector<Node*> Driver::FindAll(std::string_view query) {
  return FindNodes(root(), query);
}

void Driver::Step() {
  if (_options.app.clock == &_clock) {
    _clock.Advance(TimeSpan(RoundToInt(kTicksPerSecond * App::kFrameSeconds)));
  } else {
    const double now = MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrameDue - now));
    _nextFrameDue = std::max(_nextFrameDue, now) + App::kFrameSeconds;
  }
  _game->Step();
}

bool Driver::StepUntil(const std::function<bool()>& condition, float seconds) {
  for (int frames = RoundToInt(seconds / App::kFrameSeconds); !condition(); --frames) {
    if (frames <= 0) {
      return false;
    }
    Step();
  }
  return true;
}

void Driver::Wait(float seconds) {
  StepUntil([] { return false; }, seconds);
}

void Driver::PassHours(float hours) {
  MoveClockOn(hours);
  // Long enough for the server's next round to reach the client.
  Wait(1);
}

void Driver::MoveClockOn(float hours) {
  if (hours == 0) {
    return;
  }
  Check(_options.app.clock == &_clock, "the clock runs by itself with a server list");
  Check(hours > 0, "the clock does not run back");
  _clock.Advance(TimeSpan::FromHours(hours));
}

void Driver::Send(InputEvent event) {
  _game->app().Post(std::move(event));
  Step();
}

void Driver::Type(std::string_view text) {
  Check(_game->ui().focus() != nullptr, "no field has the focus");
  Check(StepUntil([&] { return _game->ui().inputEnabled(); }, kPatience), "input is switched off");
  Send(InputEvent::Text(std::string(text)));
}

void Driver::PressKey(EditKey key) {
  Send(InputEvent::Key(key));
}

void Driver::Back() {
  Send(InputEvent::Back());
}

void Driver::TapAt(Vec2 pixel) {
  Send(InputEvent::Down(pixel));
  Send(InputEvent::Up(pixel));
}

void Driver::DragBetween(Vec2 from, Vec2 to) {
  Send(InputEvent::Down(from));
  for (int frame = 1; frame <= kDragFrames; ++frame) {
    Send(InputEvent::Move(Lerp(from, to, static_cast<float>(frame) / kDragFrames)));
  }
  Wait(kDragRestSeconds);
  Send(InputEvent::Up(to));
}

Driver::Reach Driver::ReachNow(Node& node) {
  const Ui& ui = _game->ui();
  if (!ui.inputEnabled()) {
    return {.obstacle = "cannot be reached while input is switched off"};
  }
  if (!node.GetInParents<Canvas>()) {
    const Camera* camera = node.stage().Get<World>().camera();
    return camera ? Reach{&node, camera->WorldToScreen(node.position())}
                  : Reach{.obstacle = "is seen by no camera"};
  }
  if (const auto* control = node.GetInParents<Control>(); control && !control->isUsable()) {
    return {.obstacle = "is disabled"};
  }
  // A press must get to the node's own control, and not to one that lies on top of it.
  const Node* target = PointerRouter::PressTarget(&node);
  const bool ownTarget = target == &node;
  std::string obstacle;
  for (const Vec2 spot : SpotsIn(ScreenBox(node))) {
    Node* hit = Rect::FromCorners({}, ui.screenSize()).Contains(spot) ? ui.HitTest(spot) : nullptr;
    const bool sameTarget = target && PointerRouter::PressTarget(hit) == target;
    if (sameTarget || (hit && !ownTarget && hit->IsInside(node))) {
      return {&node, spot};
    }
    if (hit && obstacle.empty()) {
      obstacle = "is covered by " + hit->path();
    }
  }
  return {.obstacle = obstacle.empty() ? "is off the screen or takes no pointer" : obstacle};
}

Driver::Reach Driver::ReachAny(const std::vector<Node*>& nodes) {
  Reach reach{.obstacle = "is not shown"};
  for (auto node = nodes.begin(); node != nodes.end() && !reach.pixel; ++node) {
    reach = ReachNow(**node);
  }
  return reach;
}

// A node that moves, as on a popup that opens, is waited for; one that never rests is taken as it
// is.
Driver::Reach Driver::AwaitReach(std::string_view query) {
  Reach reach;
  StepUntil(
      [&] {
        const std::vector<Node*> nodes = FindAll(query);
        const std::optional<Vec2> before = std::exchange(reach, ReachAny(nodes)).pixel;
        for (auto node = nodes.begin(); !reach.pixel && node != nodes.end(); ++node) {
          if (ScrollToward(**node)) {
            break;
          }
        }
        return reach.pixel && before && Distance(*reach.pixel, *before) < 1;
      },
      kPatience);
  Check(reach.pixel.has_value(), "{} {}", query, reach.obstacle);
  return reach;
}

// Turns the wheel over the outermost list that hides the node's middle.
bool Driver::ScrollToward(Node& node) {
  ScrollView* view = node.parent()->GetInParents<ScrollView>();
  if (!view) {
    return false;
  }
  if (ScrollToward(view->node())) {
    return true;
  }
  const Vec2 middle = view->viewport().ScreenToLocal(ScreenBox(node).center());
  const Rect window = view->viewport().rect();
  const Vec2 away = middle - window.center();
  return !window.Contains(middle) &&
         TurnWheel(*view, (view->vertical() ? away.y : -away.x) / ScrollView::kWheelStep);
}

bool Driver::TurnWheel(ScrollView& view, float notches) {
  for (const Vec2 spot : SpotsIn(view.viewport().screenRect())) {
    if (const Node* hit = _game->ui().HitTest(spot);
        hit && hit->GetInParents<ScrollView>() == &view) {
      _game->app().Post(InputEvent::Wheel(spot, notches));
      return true;
    }
  }
  return false;
}

void Driver::Tap(std::string_view query) {
  TapAt(*AwaitReach(query).pixel);
}

void Driver::Drag(std::string_view from, std::string_view to) {
  const Vec2 start = *AwaitReach(from).pixel;
  const Reach end = ReachAny(FindAll(to));
  Check(end.pixel.has_value(), "{} {}", to, end.obstacle);
  DragBetween(start, *end.pixel);
}

void Driver::Scroll(std::string_view query, float distance) {
  const Reach reach = AwaitReach(query);
  if (reach.node->Get<Pager>()) {
    const float pixels = distance * reach.node->GetInParents<Canvas>()->scaleFactor();
    return DragBetween(*reach.pixel, *reach.pixel - Vec2{pixels, 0});
  }
  ScrollView* view = reach.node->GetInChildren<ScrollView>();
  view = view ? view : reach.node->GetInParents<ScrollView>();
  Check(view && TurnWheel(*view, -distance / ScrollView::kWheelStep), "{} does not scroll", query);
  Step();
}

Node& Driver::Until(std::string_view query, float seconds) {
  Check(StepUntil([&] { return !FindAll(query).empty(); }, seconds), "{} is not shown", query);
  return *FindAll(query).front();
}

void Driver::Absent(std::string_view query, float seconds) {
  Check(StepUntil([&] { return FindAll(query).empty(); }, seconds), "{} is still shown", query);
}

void Driver::Expect(std::string_view query, std::string_view text) {
  const auto holds = [&] {
    const std::vector<Node*> nodes = FindAll(query);
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](Node* node) { return ShowsText(*node, text); });
  };
  if (!StepUntil(holds, kPatience)) {
    std::string texts;
    for (const std::string& shown : ShownTexts(Until(query, 0))) {
      texts += fmt::format(" \"{}\"", shown);
    }
    Fail("{} reads{}", query, texts.empty() ? " nothing" : texts);
  }
}

void Driver::ExpectBlocked(std::string_view query) {
  Until(query, kPatience);
  StepUntil([&] { return _game->ui().inputEnabled(); }, kPatience);
  Check(!ReachAny(FindAll(query)).pixel, "{} can be tapped", query);
}

std::set<std::string> Driver::Monkey(int actions, const std::function<void()>& afterEach) {
  constexpr float kLongestPause = 0.4f;
  std::set<std::string> left;
  // After the last action too, input comes back.
  for (int done = 0; done <= actions; ++done) {
    try {
      AwaitUnblocked();
      if (done == actions) {
        break;
      }
      const BackController* back = BackController::FindInstance();
      BackHandler* top = back ? back->Top() : nullptr;
      // A scene's controller is left by what its screen offers, and the main menu's never; the
      // waiting screen goes by itself, above a phone's screen that waits for the player.
      if (top && !dynamic_cast<SceneController*>(top) && !dynamic_cast<WaitingUI*>(top) &&
          left.insert(top->node().path()).second) {
        Leave(*top);
      } else {
        ActAtRandom();
      }
      Wait(_random.Range(0.0f, kLongestPause));
      if (afterEach) {
        afterEach();
      }
    } catch (const Error& error) {
      Fail("at random action {} of {} (seed {}): {}", std::min(done + 1, actions), actions,
           _options.app.seed, error.what());
    }
  }
  return left;
}

std::string Driver::Blocker() {
  // The phone's own screens lie above the whole game and take the pointer themselves.
  if (!FindAll("SystemDialog").empty() || !FindAll("SystemVideo").empty()) {
    return {};
  }
  for (const std::string_view screen : {"LoadingUI", "DownloadingUI", "WaitingUI"}) {
    if (!FindAll(screen).empty()) {
      return fmt::format("the screen {}", screen);
    }
  }
  if (_game->ui().inputEnabled()) {
    return {};
  }
  const GlobalContext& global = Contexts::sharedInstance().global;
  const BlockerSource blockers =
      global.hasEventSystemBlocker() ? global.eventSystemBlocker().value : BlockerSource::NONE;
  std::vector<std::string_view> sources;
  for (const auto& [source, name] : kBlockerNames) {
    if (HasFlag(blockers, source)) {
      sources.push_back(name);
    }
  }
  return sources.empty() ? "input switched off"
                         : fmt::format("the event blocker: {}", fmt::join(sources, ", "));
}

// No real wait, for a server's answer or a scene's loading, lasts this long.
void Driver::AwaitUnblocked() {
  constexpr float kLongestWait = 30;
  std::string blocker;
  Check(StepUntil([&] { return (blocker = Blocker()).empty(); }, kLongestWait),
        "input stays blocked for {} s by {}, with {} on top", kLongestWait, blocker, TopScreen());
}

// The back key first, then the buttons that close what they are on, as a player would try them,
// each many times over, for what steps through pages such as the rewards of a big chest, which
// come to two dozen. What opens on top of the screen is a way on, as the question whether to give
// up a battle.
void Driver::Leave(BackHandler& screen) {
  constexpr int kTries = 40;
  constexpr float kTrySeconds = 2;
  const Handle<BackHandler> handle(&screen);
  const std::string path = screen.node().path();
  const auto gone = [&] {
    const BackController* back = BackController::FindInstance();
    return !handle || !handle->isRunning() || handle->isClosing() || !back || back->Top() != handle;
  };
  for (int tries = 0; tries < kTries; ++tries) {
    Back();
    if (StepUntil(gone, kTrySeconds)) {
      return;
    }
  }
  for (const std::string_view name : kClosingButtons) {
    for (int tries = 0; tries < kTries; ++tries) {
      const Reach reach = ReachAny(FindNodes(screen.node(), name));
      if (!reach.pixel) {
        break;
      }
      TapAt(*reach.pixel);
      if (StepUntil(gone, kTrySeconds)) {
        return;
      }
    }
  }
  Fail("{} cannot be left: neither the back key nor a closing button of its own closes it", path);
}

// The developer's panels and the buttons that open them.
std::vector<Node*> Driver::CheatNodes() {
  std::vector<Node*> cheats;
  for (const std::string_view query : {"cheatsButton", "CheatsPopup", "BattleCheatsPanel"}) {
    std::ranges::copy(FindAll(query), std::back_inserter(cheats));
  }
  return cheats;
}

// Mostly taps on controls, which lead somewhere; taps anywhere find what should not respond.
void Driver::ActAtRandom() {
  const auto anywhere = [&] {
    return _game->ui().screenSize() * Vec2{_random.NextFloat(), _random.NextFloat()};
  };
  const int percent = _random.Range(0, 100);
  if (_game->ui().focus() && percent < 50) {
    constexpr const char* kTexts[] = {"12345", "Zoë 😀", "<b>{0}", " ", "-"};
    return Send(InputEvent::Text(kTexts[_random.Range(0, static_cast<int>(std::size(kTexts)))]));
  }
  if (percent < 8) {
    return Back();
  }
  if (percent < 22) {
    const Vec2 from = anywhere();
    return DragBetween(from, anywhere());
  }
  const std::vector<Node*> cheats = CheatNodes();
  const auto isCheat = [&](const Node* node) {
    return node &&
           std::ranges::any_of(cheats, [&](const Node* cheat) { return node->IsInside(*cheat); });
  };
  std::vector<Node*> controls = ShownNodes(root());
  std::erase_if(controls,
                [&](const Node* node) { return !node->Get<IPointerHandler>() || isCheat(node); });
  for (int i = static_cast<int>(controls.size()) - 1; i > 0; --i) {
    std::swap(controls[i], controls[_random.Range(0, i + 1)]);
  }
  Vec2 spot = percent < 30 ? anywhere() : ReachAny(controls).pixel.value_or(anywhere());
  if (isCheat(_game->ui().HitTest(spot))) {
    spot = ReachAny(controls).pixel.value_or(spot);
  }
  if (!isCheat(_game->ui().HitTest(spot))) {
    TapAt(spot);
  }
}

}  // namespace qx
