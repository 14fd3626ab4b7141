// Finds the faults of game data with which a battle could not run, so that it is refused at its
// start. Each answer names the record and the key; none means that the battle can start.
#pragma once

#include <optional>
#include <string>

#include "engine/base/types.h"

namespace qx {

struct LibBattle;
struct LibDefender;
struct LibraryData;

// For a siege, `battle` is the copy with the defenders' waves.
std::optional<std::string> WhyBattleCannotStart(const LibraryData& library,
                                                const LibBattle& battle);

// Whether the waves of a siege can be made from the library's `battle` for this line-up.
std::optional<std::string> WhySiegeCannotStart(const LibBattle& battle,
                                               const List<Ref<LibDefender>>& defenders);

}  // namespace qx
