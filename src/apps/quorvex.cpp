// The game, in a window.
#include <cstdio>
#include <random>

#include "engine/base/version.h"
#include "engine/storage/files.h"
#include "launch/command_line.h"

namespace {

constexpr char kUsage[] = R"(Usage: quorvex [options]
  --data-dir DIR     where progress and settings are kept
  --server-list URL  play on these servers, not on the local one
  --config FILE      settings in the place of config/quorvex.json
  --link URL         follow a friend's invite link
  --cheats           offer the cheat panels
  --fps              show the frame rate
  --scene KEY        show one template, such as Gallery, in the place of the game
  --seed N           make chance repeatable
  --help, --version
)";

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
  qx::Game(options).app().Run();
}

}  // namespace

int main(int argc, char** argv) {
  return qx::Guarded("quorvex", [&] { Run({argc, argv}); }) ? 0 : 1;
}
