#include "ui/framework/library_icons.h"

#include "data/meta/lib_cosmetics.h"

namespace qx {

Sprite EmojiSprite(const LibEmoji& emoji) {
  return SpritesAsset::GetSprite(std::string_view(emoji.animName));
}

}  // namespace qx
