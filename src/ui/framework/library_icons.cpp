/*
 * Turns cosmetics into sprites and animation clips and puts them on the widgets given. Avatars and
 * frames are looked up by id in the library of the contexts, while emojis come as records whose
 * `animName` names both sprite and clip.
 */
#include "ui/framework/library_icons.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"

namespace qx {

Sprite EmojiSprite(const LibEmoji& emoji) {
  return SpritesAsset::GetSprite(std::string_view(emoji.animName));
}

void PlayEmoji(EmojiAnimation& animation, const LibEmoji& emoji, bool loop) {
  animation.Initialize();
  animation.SetAnimation(0, std::string_view(emoji.animName), loop);
}

void PlayEmoji(EmojiAnimation& animation, const Ref<LibEmoji>& emoji) {
  if (emoji) {
    PlayEmoji(animation, *emoji);
    return;
  }
  // Clears the player and then the picture on the same node, which must have an `Image`, so a
  // reused row doesn't keep its former emoji.
  animation.Initialize();
  animation.node().Require<Image>().SetSprite(Sprite());
}

std::string EmojiClip(const ProfileContext& profile, const LibEmoji& emoji) {
  // A profile without the animated emojis component counts as owning none: an emoji named "smile"
  // then plays "smile_i".
  const bool animated =
      profile.hasAnimatedEmojis() && profile.animatedEmojis().emojis.Contains(emoji.id);
  std::string clip(std::string_view(emoji.animName));
  return animated ? clip : clip + "_i";
}

void PlayEmojiClip(EmojiAnimation& animation, const ProfileContext& profile,
                   const LibEmoji& emoji) {
  const std::string clip = EmojiClip(profile, emoji);
  // Repeated refreshes leave a running clip alone, but a change from "smile_i" to "smile" starts
  // the new one.
  if (animation.animationName() != clip) {
    animation.Initialize();
    animation.SetAnimation(0, clip, /*loop=*/true);
  }
}

void ShowPlayerAvatar(const Contexts& contexts, int avatar, Image& avatarImage,
                      const Sprite& placeholder) {
  const Ref<LibAvatar> face = LibraryOf(contexts).GetAvatar(avatar);
  avatarImage.SetSprite(face ? IconOf(face) : placeholder);
}

void ShowPlayerFrame(const Contexts& contexts, int avatarFrame, Image& avatarFrameImage) {
  const Ref<LibAvatarFrame> frame = LibraryOf(contexts).GetAvatarFrame(avatarFrame);
  // Set both ways, so a row hidden for one player shows again for the next. `ShowLibraryIcon`
  // ignores a null record, and hiding the node keeps the old frame out of sight.
  avatarFrameImage.node().SetActive(frame != nullptr);
  ShowLibraryIcon(avatarFrameImage, frame);
}

void ShowPlayerLooks(const Contexts& contexts, int avatar, int avatarFrame, Image& avatarImage,
                     Image& avatarFrameImage, const Sprite& placeholder) {
  ShowPlayerAvatar(contexts, avatar, avatarImage, placeholder);
  ShowPlayerFrame(contexts, avatarFrame, avatarFrameImage);
}

}  // namespace qx
