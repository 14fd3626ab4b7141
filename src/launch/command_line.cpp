#include "launch/command_line.h"

#include <algorithm>

#include "engine/text/text.h"

namespace qx {

bool CommandLine::TakeFlag(std::string_view name) {
  return std::erase(_arguments, name) > 0;
}

std::optional<std::string> CommandLine::TakeValue(std::string_view name) {
  const auto option = std::find(_arguments.begin(), _arguments.end(), name);
  if (option == _arguments.end()) {
    return {};
  }
  Check(option + 1 != _arguments.end(), "{} needs a value", name);
  std::string value = option[1];
  _arguments.erase(option, option + 2);
  return value;
}

void CommandLine::TakeGameOptions(GameOptions& options) {
  options.dataDir = TakeValue("--data-dir").value_or(options.dataDir);
  options.serverList = TakeValue("--server-list").value_or(options.serverList);
  options.scene = TakeValue("--scene").value_or(options.scene);
  options.configFile = TakeValue("--config").value_or(options.configFile);
  options.link = TakeValue("--link").value_or(options.link);
  options.cheats = TakeFlag("--cheats");
  options.fps = TakeFlag("--fps");
  if (const auto text = TakeValue("--seed")) {
    const auto seed = Text::ParseLong(*text);
    Check(seed.has_value(), "--seed needs a whole number, not {}", *text);
    options.app.seed = *seed;
  }
}

std::vector<std::string> CommandLine::TakeRest(std::size_t most) {
  for (std::size_t i = 0; i < _arguments.size(); ++i) {
    Check(i < most && !_arguments[i].starts_with('-'), "unknown argument {}", _arguments[i]);
  }
  return std::exchange(_arguments, {});
}

}  // namespace qx
