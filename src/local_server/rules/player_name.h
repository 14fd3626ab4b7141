// The rule of a player's name, for a name change and for the name that a new account signs in with.
#pragma once

#include <cstddef>
#include <string_view>

namespace qx::local::PlayerName {

// In bytes: the name holds letters and digits only.
inline constexpr std::size_t kLongestName = 16;

// What the name field of the game accepts, and what fits on a battle's player panel: letters of
// the Latin alphabet and digits, at most 16.
bool Fits(std::string_view name);

}  // namespace qx::local::PlayerName
