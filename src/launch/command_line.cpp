/*
 * Takes the shared options off the command line and writes them into the game's options; a text
 * option that is not given keeps the value it had.
 */
#include "launch/command_line.h"

#include "engine/text/text.h"

namespace qx {

void CommandLine::TakeGameOptions(GameOptions& options) {
  options.dataDir = TakeValue("--data-dir").value_or(options.dataDir);
  options.serverList = TakeValue("--server-list").value_or(options.serverList);
  options.store = TakeValue("--store").value_or(options.store);
  options.scene = TakeValue("--scene").value_or(options.scene);
  options.configFile = TakeValue("--config").value_or(options.configFile);
  options.link = TakeValue("--link").value_or(options.link);
  options.cheats = TakeFlag("--cheats");
  options.fps = TakeFlag("--fps");
  // Text that is no whole number fails the check before the seed is changed.
  if (const auto text = TakeValue("--seed")) {
    const auto seed = Text::ParseLong(*text);
    Check(seed.has_value(), "--seed needs a whole number, not {}", *text);
    options.app.seed = *seed;
  }
}

}  // namespace qx
