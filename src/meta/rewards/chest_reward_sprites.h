// The pictures of the cosmetics that chests and rewards hand out.
#pragma once

#include "engine/render/sprite.h"
#include "meta/rewards/chest_reward_item_type.h"

namespace qx {

struct LibraryData;

namespace ChestRewardSprites {

// Of an AVATAR, AVATAR_FRAME, FLAG or EMOJI; none for another kind or an id the library lacks.
Sprite CosmeticSprite(const LibraryData& library, ChestRewardItemType type, int id);

}  // namespace ChestRewardSprites
}  // namespace qx
