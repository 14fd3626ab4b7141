// Plays the game without a window, through the pointer and the keys as a player would. What cannot
// be done throws an `Error` that says why. docs/journeys.md describes the commands and how nodes
// are named.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/random.h"
#include "engine/time/clock.h"
#include "launch/game.h"

namespace qx {

class BackHandler;
class ScrollView;
struct Contexts;

class Driver {
 public:
  // How long, in seconds of the game, an action or a check waits for its node.
  static constexpr float kPatience = 5;

  // Time passes only as it steps, unless the options name a server list. With its own local server
  // the game starts `hoursOn` hours after the clock's start, as on a later day.
  explicit Driver(GameOptions options, float hoursOn = 0);

  Game& game() { return *_game; }
  ManualClock& clock() { return _clock; }
  Node& root();
  std::vector<Node*> FindAll(std::string_view query);

  void Step();
  void Wait(float seconds);
  // Moves the clock of the game and of its own server on at once, as if the app had been left
  // running that long, and lets a second pass, in which the server tells the client what came due.
  void PassHours(float hours);
  // Steps until the condition holds. False when it still does not after that long.
  bool StepUntil(const std::function<bool()>& condition, float seconds);

  void Tap(std::string_view query);
  void Drag(std::string_view from, std::string_view to);
  // Canvas units onward: down a list, or to the right in a horizontal one or a pager.
  void Scroll(std::string_view query, float distance);
  void Type(std::string_view text);
  void PressKey(EditKey key);
  void Back();
  // In screen pixels.
  void TapAt(Vec2 pixel);
  void DragBetween(Vec2 from, Vec2 to);

  Node& Until(std::string_view query, float seconds);
  void Absent(std::string_view query, float seconds);
  void Expect(std::string_view query, std::string_view text);
  // The node is shown, but covered or disabled.
  void ExpectBlocked(std::string_view query);

  // Quits, and starts again on the same data folder and clock, after the app has been closed for
  // that long.
  void Restart(float hoursAway = 0);
  // Random taps, drags, texts and back keys; `afterEach` runs after each of them. It fails when
  // input stays blocked for longer than any real wait, and when a screen that it reaches for the
  // first time can be left neither by the back key nor by a closing button of its own. The cheats
  // are not among what it taps. Gives the paths of the screens that it left.
  std::set<std::string> Monkey(int actions, const std::function<void()>& afterEach = {});
  // What keeps every control from the pointer now; empty when nothing does.
  std::string Blocker();
  // Plays the running battle to its end through the battle screen: merges, builds and grades up.
  void Autoplay();

 private:
  // Where the pointer gets at a node, or else what is in its way.
  struct Reach {
    Node* node = nullptr;
    std::optional<Vec2> pixel;
    std::string obstacle;
  };

  void Send(InputEvent event);
  Reach ReachNow(Node& node);
  Reach ReachAny(const std::vector<Node*>& nodes);
  Reach AwaitReach(std::string_view query);
  bool ScrollToward(Node& node);
  bool TurnWheel(ScrollView& view, float notches);
  void ActAtRandom();
  void AwaitUnblocked();
  // Leaves the screen on top of the back stack, and fails when it cannot.
  void Leave(BackHandler& screen);
  std::vector<Node*> CheatNodes();
  // One move of `Autoplay`; false when there was nothing to do.
  bool Merge(const Contexts& contexts);
  bool SpendVitalPower(const Contexts& contexts);
  bool TapIfUsable(std::string_view query);
  void MoveClockOn(float hours);

  GameOptions _options;
  TemporaryFolder _scratch;
  ManualClock _clock;
  Random _random;
  std::unique_ptr<Game> _game;
  double _nextFrameDue = 0;
};

}  // namespace qx
