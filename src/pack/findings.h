// What the packer has found wrong with the content, and the names that the content defines.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace qx {

using NameSet = std::set<std::string, std::less<>>;

struct ContentNames {
  NameSet texts;
  NameSet sprites;
  NameSet templates;
  NameSet sounds;
};

// Each entry is one line that starts with the file or the record at fault.
struct Findings {
  std::vector<std::string> errors;
  // Sprites, templates and sounds that are named but not made. The game can run without them.
  std::vector<std::string> missingAssets;

  template <class... Args>
  void AddError(fmt::format_string<Args...> format, Args&&... args) {
    errors.push_back(fmt::format(format, std::forward<Args>(args)...));
  }
};

}  // namespace qx
