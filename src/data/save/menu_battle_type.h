// The battle mode chosen on the main menu's battle tab, which the profile save remembers.
#pragma once

#include <cstdint>

namespace qx {

enum class MenuBattleType : std::int32_t { PVP = 0, COOP = 1, COOP_CLAN = 2 };

}  // namespace qx
