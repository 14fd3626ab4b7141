// The test tool that plays the game by a script, without a window.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "drive/journey.h"
#include "drive/node_query.h"
#include "engine/app/heap_pages.h"
#include "engine/text/text.h"
#include "launch/command_line.h"

namespace {

// Feeds a script to a Journey line by line and tells by the exit code whether all of it passed.
// Run reads the options, builds the Journey and picks the script's file or standard input; Play
// then stops at the first line that throws.
constexpr char kUsage[] = R"(Usage: quorvex-drive [options] [SCRIPT]
Plays one command a line, from standard input without SCRIPT. See docs/journeys.md.
  --data-dir DIR     where progress and settings are kept (default: a temporary folder)
  --server-list URL  play on these servers, in real time
  --store URL        make purchases there, not at the store that the server list names
  --seed N           of all chance (default: 0)
  --config FILE      settings in the place of config/quorvex.json
  --link URL         follow a friend's invite link
  --cheats, --fps    offer the cheat panels; show the frame rate
  --scene KEY        show one template in the place of the game
  --shots DIR        where pictures go (default: the current folder)
  --hours H          start H hours after the clock's start, as on a later day
)";

void Print(std::string_view text) {
  // Flushed each time, so that a program reading through a pipe sees an answer before it sends the
  // next line.
  std::cout << text << std::flush;
}

bool Play(qx::Journey& journey, std::istream& script, const std::string& name) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    try {
      journey.Play(line);
    } catch (const std::exception& error) {
      // The tree of nodes comes first and the failing line last, where a terminal leaves it in
      // view. Lines are numbered from 1, and the rest of the script is not played.
      fmt::print(stderr, "{}{}:{}: {}: {}\n", qx::DescribeTree(journey.driver().root()), name,
                 number, line, error.what());
      return false;
    }
  }
  return true;
}

bool Run(qx::CommandLine arguments) {
  if (arguments.TakeFlag("--help")) {
    Print(kUsage);
    return true;
  }
  qx::GameOptions options;
  arguments.TakeGameOptions(options);
  const std::string shotDir = arguments.TakeValue("--shots").value_or(".");
  const std::optional<std::string> hours = arguments.TakeValue("--hours");
  // A missing option means 0 hours, while a text that is no number gives an empty value, which the
  // check below refuses.
  const std::optional<float> hoursOn = hours ? qx::Text::ParseFloat(*hours) : 0.0f;
  qx::Check(hoursOn && *hoursOn >= 0, "--hours wants a number of hours, not {}",
            hours.value_or(""));
  const std::vector<std::string> scripts = arguments.TakeRest(1);

  qx::Journey journey(options, shotDir, Print, *hoursOn);
  if (scripts.empty()) {
    return Play(journey, std::cin, "input");
  }
  std::ifstream file(scripts.front());
  qx::Check(file.is_open(), "cannot read {}", scripts.front());
  return Play(journey, file, scripts.front());
}

}  // namespace

int main(int argc, char** argv) {
  qx::HeapPages::Begin();
  // Stays false if Run throws, so a failed script and a failed start both end in 1.
  bool passed = false;
  qx::Guarded("quorvex-drive", [&] { passed = Run({argc, argv}); });
  return passed ? 0 : 1;
}
