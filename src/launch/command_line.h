// Reads the arguments of the programs that start the game.
#pragma once

#include "engine/text/arguments.h"
#include "launch/game.h"

namespace qx {

class CommandLine : public Arguments {
 public:
  using Arguments::Arguments;

  // The options that all of those programs share, over what `options` has.
  void TakeGameOptions(GameOptions& options);
};

}  // namespace qx
