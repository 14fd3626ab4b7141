// The rarity of towers, defenders and buffs. Its number is the row of every table by rarity.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class RarityType : std::int32_t { COMMON, RARE, UNIQUE, LEGENDARY };
QX_ENUM(RarityType, COMMON, RARE, UNIQUE, LEGENDARY);

inline constexpr int kRarityCount = 4;

}  // namespace qx
