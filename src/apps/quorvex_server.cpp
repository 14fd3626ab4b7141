// The local server alone, so that several clients can meet on it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "data/config/game_config.h"
#include "engine/storage/files.h"
#include "engine/text/arguments.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "local_server/local_server.h"

namespace qx {
namespace {

// Runs the local server in a loop until a signal asks it to stop. Run checks the options, sets the
// signal handlers, starts the server, prints its two addresses and then polls it. The handlers
// only set a flag, which the loop reads between polls, so the server is destroyed in the normal
// way when Run returns.
constexpr char kUsage[] = R"(Usage: quorvex-server [options]
Prints the address to give to `quorvex --server-list`, then that of its store, which the list
names too, and serves until it is interrupted.
  --data-dir DIR  where the accounts are kept
  --port N        REST on N, the push channel, rooms, chat and store on N + 1 to N + 4; 0, the
                  default, takes free ones
  --config FILE   settings in the place of config/quorvex.json
  --cheats        serve the cheat calls
  --new-accounts N
                  the new accounts of one machine that nobody has played or uses, which the
                  store keeps at once; 30, the default, fits any household, and a test's crowd
                  takes more
  --help
)";
// So that the highest of the services above REST still has a port.
constexpr int kHighestPort = 65535 - static_cast<int>(local::ServicePort::STORE);
constexpr std::chrono::milliseconds kPollInterval{2};

// A signal handler may portably write only a few kinds of object, and this is one; volatile makes
// the loop read it afresh each time.
volatile std::sig_atomic_t interrupted = 0;

void Run(Arguments arguments) {
  if (arguments.TakeFlag("--help")) {
    std::fputs(kUsage, stdout);
    return;
  }
  GameConfig config = GameConfig::Load(arguments.TakeValue("--config").value_or(""));
  // The flag can only turn cheats on: without it, the value from the settings stands.
  config.cheats |= arguments.TakeFlag("--cheats");
  // A missing --port means 0, while one that is no number becomes -1 and so fails the check below.
  // --new-accounts works alike.
  const int port = Text::ParseInt(arguments.TakeValue("--port").value_or("0")).value_or(-1);
  Check(port >= 0 && port <= kHighestPort, "--port needs a number from 0 to {}", kHighestPort);
  const int newAccounts =
      Text::ParseInt(arguments.TakeValue("--new-accounts")
                         .value_or(std::to_string(local::PeerLimits::kNewAccounts)))
          .value_or(-1);
  Check(newAccounts >= 0, "--new-accounts needs a number from 0 on");
  const local::ServerOptions options{
      .dataDir =
          std::filesystem::absolute(
              arguments.TakeValue("--data-dir").value_or(Files::DataFolder("quorvex-server")))
              .string(),
      .port = port,
      .seed = std::random_device()(),
      .newAccounts = static_cast<std::size_t>(newAccounts)};
  arguments.TakeRest(0);

  // Set before the server starts, so an interrupt during its start is remembered and the loop
  // never begins.
  for (const int signal : {SIGINT, SIGTERM}) {
    std::signal(signal, [](int) { interrupted = 1; });
  }
  const SystemClock clock;
  local::LocalServer server(config, clock, options);
  fmt::print("{}\n{}\n", server.serverListUrl(), server.storeUrl());
  // Output to a pipe is held in a buffer, and a program waiting there for the addresses would not
  // get them while the loop runs.
  std::fflush(stdout);
  while (!interrupted) {
    server.Poll();
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  return qx::Guarded("quorvex-server", [&] { qx::Run({argc, argv}); }) ? 0 : 1;
}
