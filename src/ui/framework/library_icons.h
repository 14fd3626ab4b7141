// The pictures of the game data's cosmetics: avatars, frames and flags by their icon, emojis by
// their animation.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"

namespace qx {

class EmojiAnimation;
class ProfileContext;
struct Contexts;
struct LibEmoji;

// A record that the game data lacks gives no sprite.
template <class Record>
Sprite IconOf(const Ref<Record>& record) {
  return record ? SpritesAsset::GetSprite(record->icon) : Sprite();
}

// A record that the game data lacks leaves the image as it is.
template <class Record>
void ShowLibraryIcon(Image& image, const Ref<Record>& record) {
  if (record) {
    image.SetSprite(SpritesAsset::GetSprite(record->icon));
  }
}

// An emoji's picture is named after its animation.
Sprite EmojiSprite(const LibEmoji& emoji);
// Starts the emoji's animation afresh: round and round, or once and then resting on its last frame.
void PlayEmoji(EmojiAnimation& animation, const LibEmoji& emoji, bool loop = true);
// Plays it round and round; one that the game data lacks shows nothing.
void PlayEmoji(EmojiAnimation& animation, const Ref<LibEmoji>& emoji);
// The clip of an emoji in the views that reward a collection: its animation while the player's
// animated emojis hold it, that is once five of its collection are owned, else its still clip, the
// animation's name followed by "_i".
std::string EmojiClip(const ProfileContext& profile, const LibEmoji& emoji);
// Plays that clip round and round, unless it is the one already playing.
void PlayEmojiClip(EmojiAnimation& animation, const ProfileContext& profile, const LibEmoji& emoji);

// A player's avatar and frame. An avatar that the game data lacks, 0 among them, shows
// `placeholder`; a frame that it lacks hides the frame. Both are set every time, for rows that are
// reused.
void ShowPlayerAvatar(const Contexts& contexts, int avatar, Image& avatarImage,
                      const Sprite& placeholder);
void ShowPlayerFrame(const Contexts& contexts, int avatarFrame, Image& avatarFrameImage);
void ShowPlayerLooks(const Contexts& contexts, int avatar, int avatarFrame, Image& avatarImage,
                     Image& avatarFrameImage, const Sprite& placeholder);

}  // namespace qx
