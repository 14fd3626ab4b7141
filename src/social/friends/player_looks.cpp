/*
 * Looks up a player's avatar and frame in the game library by their ids and puts them on two
 * images.
 */
#include "social/friends/player_looks.h"

#include "data/meta/lib_cosmetics.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"

namespace qx {

void ShowPlayerLooks(const Contexts& contexts, int avatar, int avatarFrame, Image& avatarImage,
                     Image& avatarFrameImage, const Sprite& placeholder) {
  const LibraryData& library = LibraryOf(contexts);
  const Ref<LibAvatar> face = library.GetAvatar(avatar);
  avatarImage.SetSprite(face ? SpritesAsset::GetSprite(face->icon) : placeholder);
  const Ref<LibAvatarFrame> frame = library.GetAvatarFrame(avatarFrame);
  // An unknown avatar id falls back to the placeholder, but an unknown frame id hides the frame,
  // so no earlier player's frame stays.
  avatarFrameImage.node().SetActive(frame != nullptr);
  if (frame) {
    avatarFrameImage.SetSprite(SpritesAsset::GetSprite(frame->icon));
  }
}

}  // namespace qx
