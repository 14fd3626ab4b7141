/*
 * Takes options out of the argument list by name, so flags and values must be taken before
 * `TakeRest`, which refuses a leftover word that starts with a dash.
 */
#include "engine/text/arguments.h"

#include <algorithm>
#include <utility>

#include "engine/base/error.h"

namespace qx {

bool Arguments::TakeFlag(std::string_view name) {
  return std::erase(_arguments, name) > 0;
}

// Takes the first occurrence only; a repeated option stays in the list.
std::optional<std::string> Arguments::TakeValue(std::string_view name) {
  const auto option = std::find(_arguments.begin(), _arguments.end(), name);
  if (option == _arguments.end()) {
    return {};
  }
  Check(option + 1 != _arguments.end(), "{} needs a value", name);
  std::string value = option[1];
  _arguments.erase(option, option + 2);
  return value;
}

std::vector<std::string> Arguments::TakeRest(std::size_t most) {
  for (std::size_t i = 0; i < _arguments.size(); ++i) {
    Check(i < most && !_arguments[i].starts_with('-'), "unknown argument {}", _arguments[i]);
  }
  return std::exchange(_arguments, {});
}

}  // namespace qx
