// The game, in a window.
#include <cstdio>
#include <random>

#include "engine/app/heap_pages.h"
#include "engine/base/error.h"
#include "engine/base/version.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "launch/command_line.h"
#include "launch/game.h"
#include "launch/start_problem.h"

namespace {

// A failure that has been told already.
struct Told {};

// Starts the game and turns every way it can end into an exit code. main hands the arguments to
// Run, which answers --help and --version by itself and otherwise fills the options for Start.
// Start runs the game and, on a path error, logs it, shows it in a window and throws Told, which
// main turns into 1 without a second report.
constexpr char kUsage[] = R"(Usage: quorvex [options]
  --data-dir DIR     where progress and settings are kept
  --server-list URL  play on these servers, not on the local one
  --store URL        make purchases there, not at the store that the server list names
  --config FILE      settings in the place of config/quorvex.json
  --link URL         follow a friend's invite link
  --cheats           offer the cheat panels
  --fps              show the frame rate
  --scene KEY        show one template, such as Gallery, in the place of the game
  --seed N           make chance repeatable
  --help, --version
)";

// A start from the desktop shows no terminal, so what the player must see to shows in a window too.
void Start(const qx::GameOptions& options) {
  try {
    qx::Game(options).app().Run();
  } catch (const qx::PathError& error) {
    qx::LogFailure("quorvex", error);
    try {
      // The window can fail as well; that second failure is logged beside the first and does not
      // replace it.
      qx::StartProblem::Show(error, options.app.contentFolder);
    } catch (const qx::Error& window) {
      qx::LogFailure("quorvex", qx::Error(fmt::format("Cannot show this in a window either: {}",
                                                      window.what())));
    }
    // Thrown whether or not the window could be shown, since a plain return would let main answer
    // 0. Told has no base class, so a handler for std::exception does not stop it.
    throw Told{};
  }
}

void Run(qx::CommandLine arguments) {
  if (arguments.TakeFlag("--help")) {
    std::fputs(kUsage, stdout);
    return;
  }
  if (arguments.TakeFlag("--version")) {
    fmt::print("Quorvex {}\n", qx::AppVersion());
    return;
  }
  qx::GameOptions options{
      .app = {.title = "Quorvex", .window = true, .seed = std::random_device()()}};
  arguments.TakeGameOptions(options);
  arguments.TakeRest(0);
  if (options.dataDir.empty()) {
    options.dataDir = qx::Files::DataFolder("quorvex");
  }
  Start(options);
}

}  // namespace

int main(int argc, char** argv) {
  qx::HeapPages::Begin();
  try {
    return qx::Guarded("quorvex", [&] { Run({argc, argv}); }) ? 0 : 1;
  } catch (const Told&) {
    return 1;
  }
}
