/*
 * Raises a rank below 1 to 1 before its sprite is looked up.
 */
#include "ui/framework/rank_icon.h"

#include <algorithm>

#include "data/battle/lib_modes.h"
#include "platform/sprites_asset.h"

namespace qx {

Sprite RankIcon(int rank) {
  return SpritesAsset::GetSprite(RankIconKey(std::max(rank, 1)));
}

}  // namespace qx
