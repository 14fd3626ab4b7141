/*
 * Finds a cosmetic by its id in the library's table for its kind and returns its picture.
 */
#include "meta/rewards/chest_reward_sprites.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "ui/framework/library_icons.h"

namespace qx::ChestRewardSprites {
Sprite CosmeticSprite(const LibraryData& library, ChestRewardItemType type, int id) {
  switch (type) {
    case ChestRewardItemType::AVATAR:
      return IconOf(library.GetAvatar(id));
    case ChestRewardItemType::AVATAR_FRAME:
      return IconOf(library.GetAvatarFrame(id));
    case ChestRewardItemType::FLAG:
      return IconOf(library.GetFlag(id));
    case ChestRewardItemType::EMOJI: {
      const auto emoji = library.GetEmoji(id);
      // EmojiSprite takes a reference, so an id without an emoji is caught here and gives an empty
      // sprite.
      return emoji ? EmojiSprite(*emoji) : Sprite();
    }
    default:
      return Sprite();
  }
}

}  // namespace qx::ChestRewardSprites
