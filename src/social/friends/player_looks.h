// Another player's avatar and frame as the lists of members, requests and friends show them.
#pragma once

#include "engine/render/sprite.h"

namespace qx {

class Image;
struct Contexts;

// An avatar that the game data lacks, 0 among them, shows `placeholder`; a frame that it lacks
// hides the frame. Both are set every time, for rows that are reused.
void ShowPlayerLooks(const Contexts& contexts, int avatar, int avatarFrame, Image& avatarImage,
                     Image& avatarFrameImage, const Sprite& placeholder);

}  // namespace qx
