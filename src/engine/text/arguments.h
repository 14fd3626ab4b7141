// Reads a program's arguments. Each `Take` removes what it returns. A mistake throws an `Error`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class Arguments {
 public:
  Arguments(int argc, char** argv) : _arguments(argv + 1, argv + argc) {}

  bool TakeFlag(std::string_view name);
  std::optional<std::string> TakeValue(std::string_view name);
  // What is left, which must be no option and no more than `most` words.
  std::vector<std::string> TakeRest(std::size_t most);

 private:
  std::vector<std::string> _arguments;
};

}  // namespace qx
