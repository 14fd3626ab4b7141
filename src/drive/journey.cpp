#include "drive/journey.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/ranges.h>

#include "battle/view/shown_pieces.h"
#include "drive/node_query.h"
#include "ecs/contexts.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "engine/scene/stage.h"
#include "engine/storage/files.h"
#include "engine/text/text.h"
#include "engine/ui/attributes.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/rewards_take_popup.h"
#include "platform/local/local_platform.h"

namespace qx {
namespace {

constexpr float kUntilSeconds = 30;
// How long `recall` waits for a note that another client is still to write.
constexpr float kRecallSeconds = 30;
// How long nothing is told before the told rewards count as all taken, and how long they may take.
constexpr float kToldQuietSeconds = 2;
constexpr float kToldMostSeconds = 120;
// From a start of the game to a rejoined battle that waits for the server's READY.
constexpr float kRejoinSeconds = 90;
constexpr std::string_view kBlanks = " \t\r";

EditKey ParseKey(std::string_view name) {
  using enum EditKey;
  return ParseChoice<EditKey>(name, {{"enter", Enter},
                                     {"backspace", Backspace},
                                     {"delete", Delete},
                                     {"left", Left},
                                     {"right", Right},
                                     {"home", Home},
                                     {"end", End},
                                     {"paste", Paste}});
}

}  // namespace

class Journey::Arguments {
 public:
  explicit Arguments(std::string_view line) : _rest(Text::Trimmed(line, kBlanks)) {}

  bool empty() const { return _rest.empty(); }
  std::string_view Rest() { return std::exchange(_rest, {}); }

  std::string_view Word() {
    Check(!empty(), "an argument is missing");
    const std::string_view word = _rest.substr(0, _rest.find_first_of(kBlanks));
    _rest = Text::Trimmed(_rest.substr(word.size()), kBlanks);
    return word;
  }
  float Number() {
    float number = 0;
    ParseAttribute(Word(), number);
    return number;
  }
  float NumberOr(float fallback) { return empty() ? fallback : Number(); }

 private:
  std::string_view _rest;
};

Journey::Journey(GameOptions options, std::string shotDir, Printer print, float hoursOn)
    : _shotDir(std::move(shotDir)),
      _print(std::move(print)),
      _sink([this](LogLevel level, std::string_view message) { Note(level, message); }),
      _driver(std::move(options), hoursOn) {}

void Journey::Play(std::string_view line) {
  Arguments arguments(line);
  if (arguments.empty() || Text::Trimmed(line, kBlanks).starts_with('#')) {
    return;
  }
  Execute(arguments.Word(), arguments);
  Check(arguments.empty(), "there are too many arguments");
  RefuseLoggedErrors();
  RefuseTextKeys();
}

void Journey::Execute(std::string_view command, Arguments& arguments) {
  using Query = std::string_view;
  const std::map<std::string_view, std::function<void(Query)>> onNodes{
      {"tap", [&](Query node) { _driver.Tap(node); }},
      {"drag", [&](Query node) { _driver.Drag(node, arguments.Word()); }},
      {"scroll", [&](Query node) { _driver.Scroll(node, arguments.Number()); }},
      {"until", [&](Query node) { _driver.Until(node, arguments.NumberOr(kUntilSeconds)); }},
      {"absent", [&](Query node) { _driver.Absent(node, arguments.NumberOr(Driver::kPatience)); }},
      {"expect", [&](Query node) { _driver.Expect(node, arguments.Rest()); }},
      {"blocked", [&](Query node) { _driver.ExpectBlocked(node); }},
      {"note", [&](Query node) { WriteNote(node, arguments.Word()); }},
  };
  const std::map<std::string_view, Action> others{
      {"type", [&] { _driver.Type(arguments.Rest()); }},
      {"recall", [&] { RecallNote(arguments.Word()); }},
      {"await",
       [&] {
         const std::string file(arguments.Word());
         AwaitNote(file, arguments.NumberOr(kRecallSeconds));
       }},
      {"clipboard", [&] { WriteClipboard(arguments.Word()); }},
      {"link", [&] { FollowLink(arguments.Word()); }},
      {"views", [&] { CompareRejoinedBoard(arguments.Word()); }},
      {"running", [&] { AwaitRunningBattle(arguments.NumberOr(kUntilSeconds)); }},
      {"told", [&] { TakeToldRewards(); }},
      {"key", [&] { _driver.PressKey(ParseKey(arguments.Word())); }},
      {"back", [&] { _driver.Back(); }},
      {"wait", [&] { _driver.Wait(arguments.Number()); }},
      {"hours", [&] { _driver.PassHours(arguments.Number()); }},
      {"tree",
       [&] {
         _print(
             DescribeTree(arguments.empty() ? _driver.root() : _driver.Until(arguments.Word(), 0)));
       }},
      {"shot",
       [&] {
         _driver.game().app().SaveScreenshot(std::filesystem::path(_shotDir) / arguments.Word());
       }},
      {"pause", [&] { _driver.game().app().SetPaused(true); }},
      {"resume", [&] { _driver.game().app().SetPaused(false); }},
      {"restart", [&] { _driver.Restart(arguments.NumberOr(0)); }},
      // As a phone that takes the game away: nothing is written or answered any more.
      {"kill", [] { std::raise(SIGKILL); }},
      {"monkey",
       [&] {
         const std::set<std::string> left =
             _driver.Monkey(static_cast<int>(arguments.Number()), [this] {
               RefuseLoggedErrors();
               RefuseTextKeys();
             });
         _print(
             fmt::format("The monkey left {} screens: {}\n", left.size(), fmt::join(left, ", ")));
       }},
      {"autoplay", [&] { _driver.Autoplay(); }},
      {"allow",
       [&] {
         Check(!arguments.empty(), "an argument is missing");
         _allowed.emplace_back(arguments.Rest());
       }},
  };
  if (onNodes.contains(command)) {
    onNodes.at(command)(arguments.Word());
  } else {
    Check(others.contains(command), "there is no such command");
    others.at(command)();
  }
}

std::string Journey::NotePath(std::string_view file) const {
  return (std::filesystem::path(_shotDir) / file).string();
}

// What one client reads off its screen, so that another can type it in.
void Journey::WriteNote(std::string_view query, std::string_view file) {
  const std::vector<std::string> texts = ShownTexts(_driver.Until(query, Driver::kPatience));
  Check(!texts.empty(), "{} shows no text", query);
  Files::Write(NotePath(file), texts.front());
}

// Another client's note, which may still be coming.
std::string Journey::AwaitNote(std::string_view file, float seconds) {
  const std::string path = NotePath(file);
  Check(_driver.StepUntil([&] { return Files::Exists(path); }, seconds), "nobody wrote the note {}",
        path);
  return path;
}

void Journey::RecallNote(std::string_view file) {
  _driver.Type(Files::Read(AwaitNote(file, kRecallSeconds)));
}

// What the game put on the clipboard, such as a shared link.
void Journey::WriteClipboard(std::string_view file) {
  const std::string text = _driver.game().app().stage().Get<Device>().GetClipboard();
  Check(!text.empty(), "the clipboard is empty");
  Files::Write(NotePath(file), text);
}

// As if the player had opened the link that another client noted.
void Journey::FollowLink(std::string_view file) {
  _driver.game().platform().links.Open(Files::Read(AwaitNote(file, kRecallSeconds)));
}

// The first shown popup of the query that is not on its way out.
template <class Popup>
Popup* ShownPopup(Driver& driver, std::string_view query) {
  for (Node* node : driver.FindAll(query)) {
    Popup* popup = node->Get<Popup>();
    if (popup && !popup->isClosing()) {
      return popup;
    }
  }
  return nullptr;
}

// What the main menu tells of the rewards that an earlier game left untold, taken as a player
// would: each rewards popup, and each chest's opening to its end, until nothing more comes.
void Journey::TakeToldRewards() {
  constexpr float kStep = 0.25f;
  int popups = 0;
  int openings = 0;
  float quiet = 0;
  for (float waited = 0; quiet < kToldQuietSeconds; waited += kStep) {
    Check(waited < kToldMostSeconds, "the told rewards do not end");
    if (ShownPopup<RewardsTakePopup>(_driver, "RewardsTakePopup")) {
      _driver.Tap("RewardsTakePopup/takeButton");
      ++popups;
      quiet = 0;
    } else if (const ChestOpenInfoPopup* opening =
                   ShownPopup<ChestOpenInfoPopup>(_driver, "ChestOpenInfoPopup")) {
      openings += opening->index() == -1 ? 1 : 0;
      _driver.Tap("ChestOpenInfoPopup/nextButton");
      quiet = 0;
    } else {
      quiet += kStep;
    }
    _driver.Wait(kStep);
  }
  _print(fmt::format("Told {} rewards popups and {} chest openings\n", popups, openings));
}

// A PvP battle's hud is up before the server's READY, and only a running battle takes the back
// key as a wish to give up.
void Journey::AwaitRunningBattle(float seconds) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  Check(_driver.StepUntil(
            [&] {
              return global.hasGameState() && global.sceneState().value == SceneState::BATTLE &&
                     global.gameState().value == GameState::BATTLE;
            },
            seconds),
        "no battle runs after {} s", seconds);
}

// A client that has rejoined sends READY once its battle scene is up, and until the server answers,
// neither its battle nor the master's moves on: then its screen must show the pieces that the
// server noted of the master's board. Only a battle that the rejoin brought counts: right after a
// resume the battle from before the pause is still on the screen, and it may be waiting for the
// server's READY after a boss until the client learns that its connection is gone.
void Journey::CompareRejoinedBoard(std::string_view file) {
  const Contexts& contexts = Contexts::sharedInstance();
  const GlobalContext& global = contexts.global;
  bool hasLeftItsBattle = false;
  Check(_driver.StepUntil(
            [&] {
              const GameState state =
                  global.hasGameState() ? global.gameState().value : GameState::NONE;
              hasLeftItsBattle |= state != GameState::START && state != GameState::BATTLE &&
                                  state != GameState::WAIT && state != GameState::ANIMATION;
              return hasLeftItsBattle && global.sceneState().value == SceneState::BATTLE &&
                     state == GameState::WAIT && global.hasGame();
            },
            kRejoinSeconds),
        "no rejoined battle waits for its start");
  const std::string path = NotePath(file);
  Check(Files::Exists(path), "the server noted no board in {}", path);
  std::vector<std::string> held = Text::Split(Files::Read(path), '\n');
  std::erase(held, "");
  const std::vector<std::string> shown = ShownPieces::Listed(contexts);
  Check(shown == held, "the screen shows\n  {}\nbut the master's board holds\n  {}",
        fmt::join(shown, "\n  "), fmt::join(held, "\n  "));
  // "boss kills" is a counter, not a boss.
  const auto count = [&](std::string_view kind, std::string_view end = "") {
    return std::ranges::count_if(shown, [&](const std::string& piece) {
      return piece.starts_with(kind) && piece.ends_with(end);
    });
  };
  _print(fmt::format(
      "The screen shows the master's {} pieces: {} towers, {} monsters, {} bullets, {} path "
      "objects, {} special cells, {} bosses announced\n",
      shown.size(), count("tower"), count("monster"), count("bullet"), count("path object"),
      count("special cell"), count("boss ", " announced")));
}

void Journey::Note(LogLevel level, std::string_view message) {
  if (level == LogLevel::Error) {
    const std::lock_guard lock(_errorsMutex);
    _errors.emplace_back(message);
  }
}

void Journey::RefuseLoggedErrors() {
  const std::lock_guard lock(_errorsMutex);
  for (const std::string& error : std::exchange(_errors, {})) {
    const auto excuses = [&](const std::string& part) { return error.find(part) != error.npos; };
    Check(std::any_of(_allowed.begin(), _allowed.end(), excuses), "an error was logged: {}", error);
  }
}

// A label shows the key itself when there is no text for it.
void Journey::RefuseTextKeys() {
  for (const std::string& text : ShownTexts(_driver.root())) {
    Check(!text.starts_with("str_"), "there is no text for the key {}", text);
  }
}

}  // namespace qx
