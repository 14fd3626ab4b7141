#include "meta/rewards/chest_reward_sprites.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "platform/sprites_asset.h"

namespace qx::ChestRewardSprites {
namespace {

template <class Record>
Sprite IconOf(const Ref<Record>& record) {
  return record ? SpritesAsset::GetSprite(record->icon) : Sprite();
}

}  // namespace

Sprite CosmeticSprite(const LibraryData& library, ChestRewardItemType type, int id) {
  switch (type) {
    case ChestRewardItemType::AVATAR:
      return IconOf(library.GetAvatar(id));
    case ChestRewardItemType::AVATAR_FRAME:
      return IconOf(library.GetAvatarFrame(id));
    case ChestRewardItemType::FLAG:
      return IconOf(library.GetFlag(id));
    case ChestRewardItemType::EMOJI: {
      // An emoji's picture is named after its animation.
      const auto emoji = library.GetEmoji(id);
      return emoji ? SpritesAsset::GetSprite(std::string_view(emoji->animName)) : Sprite();
    }
    default:
      return Sprite();
  }
}

}  // namespace qx::ChestRewardSprites
