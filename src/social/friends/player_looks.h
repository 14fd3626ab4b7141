// Another player as the lists of members, requests and friends show and hand it on.
#pragma once

#include "data/rest/friends.h"
#include "ui/framework/library_icons.h"

namespace qx {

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
