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
  --cheats           offer the cheat panels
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
  // PENDING: --config and --fps, which the client's boot reads.
  qx::GameOptions options{
      .app = {.title = "Quorvex", .window = true, .seed = std::random_device()()},
      .dataDir = qx::Files::DataFolder("quorvex")};
  arguments.TakeGameOptions(options);
  arguments.TakeRest(0);
  qx::Game(options).app().Run();
}

}  // namespace

int main(int argc, char** argv) {
  return qx::Guarded("quorvex", [&] { Run({argc, argv}); }) ? 0 : 1;
}
