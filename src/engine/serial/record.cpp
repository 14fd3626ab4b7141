/*
 * Splits the text of a declaration into names and maps enumeration values to names and back. The
 * names are views into that text, which must outlive them; names and values correspond by index.
 */
#include "engine/serial/record.h"

#include <algorithm>

#include "engine/serial/codec.h"

namespace qx::serial {

std::vector<std::string_view> SplitNames(std::string_view names) {
  constexpr std::string_view kSeparators = ", ";
  std::vector<std::string_view> result;
  std::size_t start = names.find_first_not_of(kSeparators);
  while (start != names.npos) {
    const std::size_t end = names.find_first_of(kSeparators, start);
    // For the last name `end` is `npos`, and `substr` stops at the end of the text.
    std::string_view name = names.substr(start, end - start);
    // The size test keeps a lone `_`.
    if (name.size() > 1 && name.ends_with('_')) {
      name.remove_suffix(1);
    }
    result.push_back(name);
    start = names.find_first_not_of(kSeparators, end);
  }
  return result;
}

std::string EnumInfo::Name(std::int64_t value) const {
  const auto found = std::find(_values.begin(), _values.end(), value);
  // When two names share a value, the first declared one is given.
  return found == _values.end() ? std::to_string(value)
                                : std::string(_names[found - _values.begin()]);
}

std::optional<std::int64_t> EnumInfo::Find(std::string_view name) const {
  const auto found = std::find_if(_names.begin(), _names.end(), [&](std::string_view declared) {
    return SameText(declared, name);
  });
  if (found == _names.end()) {
    return std::nullopt;
  }
  return _values[found - _names.begin()];
}

}  // namespace qx::serial
