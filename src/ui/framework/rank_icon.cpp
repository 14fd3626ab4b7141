#include "ui/framework/rank_icon.h"

#include <algorithm>

#include "engine/text/format.h"
#include "platform/sprites_asset.h"

namespace qx {

Sprite RankIcon(int rank) {
  return SpritesAsset::GetSprite(Format("icon_rank_{0:00}", std::max(rank, 1)));
}

}  // namespace qx
