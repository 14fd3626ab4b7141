/*
 * Checks bytes against fixed ASCII ranges, whatever the locale, so a name with any accented UTF-8
 * letter is refused.
 */
#include "local_server/rules/player_name.h"

#include <algorithm>

namespace qx::local::PlayerName {
namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool Fits(std::string_view name) {
  return !name.empty() && name.size() <= kLongestName && std::ranges::all_of(name, IsLetterOrDigit);
}

}  // namespace qx::local::PlayerName
