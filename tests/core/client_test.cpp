/*
 * Starts the client for a test, steps it until a condition holds, and reads from its journal what
 * it sent. Boot builds on Start, and the waits for events build on the journal, which is read anew
 * for each check.
 */
#include "core/client_test.h"

#include <filesystem>

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/config/game_config.h"
#include "engine/text/text.h"
#include "launch/game.h"
#include "platform/local/journal.h"
#include "server/faulty_proxy.h"
#include "ui/framework/generic_popups.h"

namespace qx {
namespace {

constexpr float kPatience = 60;

}  // namespace

void ClientTest::Start() {
  if (_driver) {
    // The journal keeps the last run's lines until this run's first: what a test reads of it is
    // this run's alone.
    std::filesystem::remove(options.dataDir + "/" + Journal::kFileName);
    _driver->Restart();
    return;
  }
  // The hook reads the flag and the list when it runs, so a test has to set both before it starts
  // the client.
  options.prepare = [this](Game& game) {
    if (!playsBattles) {
      game.app().stage().Provide<RoomsService>(closedRooms);
    }
    for (const auto& prepare : _preparations) {
      prepare(game);
    }
  };
  _driver = std::make_unique<Driver>(options);
}

void ClientTest::ThroughProxy(FaultyProxy& proxy) {
  BeforeStart([&proxy](Game& game) {
    GameConfig& config = game.app().stage().Get<GameConfig>();
    // Copied before the address changes, as the proxy needs the real server to pass calls on to.
    // The proxy is captured by reference and must outlive the client's starts.
    const GameConfig server = config;
    config.SetServerListUrl(proxy.url());
    proxy.Open(server);
  });
}

std::function<void()> ClientTest::OpenAWordOverAll() {
  const Handle<InfoPopup> word = SharedUI().networkError;
  word->Init({}, "A word", "over all", "OK");
  word->Show();
  // The popup may be gone by the time the test calls this, and the handle is then empty.
  return [word] {
    if (word) {
      word->Dismiss();
    }
  };
}

void ClientTest::Boot() {
  Start();
  if (options.cheats) {
    // With cheats on, a dialog asks about a reset before loading goes on; cancelling it keeps the
    // progress.
    driver().Until("DialogPopup:Reset*progress?", kPatience);
    driver().Tap("DialogPopup/cancelButton");
  }
  AwaitEvent("[Loading] Start game");
}

void ClientTest::Await(const std::function<bool()>& condition) {
  const bool came = driver().StepUntil(condition, kPatience);
  Check(came, "Waited in vain. The events: {}", Text::Join(Events(), ", "));
}

void ClientTest::AwaitEvent(const std::string& name) {
  // Searches all events of this run, so one that has already come ends the wait at once.
  Await([&] { return List<std::string>(Events()).Contains(name); });
}

// Returns what follows the name of the call: "statistics event: A | B" gives "A | B", from which
// Events keeps "A".
std::vector<std::string> ClientTest::Sent(const std::string& call) const {
  const std::string prefix = call + ": ";
  std::vector<std::string> lines;
  for (const std::string& line :
       Text::Split(Files::Read(options.dataDir + "/" + Journal::kFileName), '\n')) {
    if (line.starts_with(prefix)) {
      lines.push_back(line.substr(prefix.size()));
    }
  }
  return lines;
}

std::vector<std::string> ClientTest::Events() const {
  std::vector<std::string> names = Sent("statistics event");
  for (std::string& name : names) {
    // Without a separator find returns npos, and substr then keeps the whole name.
    name = name.substr(0, name.find(" | "));
  }
  return names;
}

}  // namespace qx
