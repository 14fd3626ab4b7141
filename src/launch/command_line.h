// Reads the arguments of the programs that start the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/game.h"

namespace qx {

// Each `Take` removes what it returns. A mistake throws an `Error`.
class CommandLine {
 public:
  CommandLine(int argc, char** argv) : _arguments(argv + 1, argv + argc) {}

  bool TakeFlag(std::string_view name);
  std::optional<std::string> TakeValue(std::string_view name);
  // The options that all of those programs share, over what `options` has.
  void TakeGameOptions(GameOptions& options);
  // What is left, which must be no option and no more than `most` words.
  std::vector<std::string> TakeRest(std::size_t most);

 private:
  std::vector<std::string> _arguments;
};

}  // namespace qx
