// The icon of a PvP rank, the one sprite for it on every screen.
#pragma once

#include "engine/render/sprite.h"

namespace qx {

// Ranks start at 1; a player whom the server tells of without a rank (0) shows the first.
Sprite RankIcon(int rank);

}  // namespace qx
