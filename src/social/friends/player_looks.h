// Another player as the lists of members, requests and friends show and hand it on.
#pragma once

#include "data/rest/friends.h"
#include "engine/render/sprite.h"

namespace qx {

class Image;
struct Contexts;

// An avatar that the game data lacks, 0 among them, shows `placeholder`; a frame that it lacks
// hides the frame. Both are set every time, for rows that are reused.
void ShowPlayerLooks(const Contexts& contexts, int avatar, int avatarFrame, Image& avatarImage,
                     Image& avatarFrameImage, const Sprite& placeholder);

// The player of a member's or a request's row, without a clan.
template <class Player>
Ref<FriendInfoData> FriendInfoOf(const Player& player, bool online) {
  return Share(FriendInfoData{.userId = player.userId,
                              .name = player.name,
                              .avatar = player.avatar,
                              .avatarFrame = player.avatarFrame,
                              .flag = player.flag,
                              .pvpRank = player.pvpRank,
                              .pvpRankPoints = player.pvpRankPoints,
                              .online = online});
}

}  // namespace qx
