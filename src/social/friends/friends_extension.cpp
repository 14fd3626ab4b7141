#include "social/friends/friends_extension.h"

#include "data/rest/friends.h"
#include "ecs/profile/profile_context.h"

namespace qx::FriendsExtension {

void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId) {
  const auto isUser = [&](const Ref<FriendInfoData>& info) { return info->userId == userId; };
  const bool known = (profile.hasFriends() && profile.friends().friends.Find(isUser)) ||
                     (profile.hasFriendsInvites() && profile.friendsInvites().invites.Find(isUser));
  if (!known) {
    profile.friendsLinkReq().users.push_back(userId);
  }
}

}  // namespace qx::FriendsExtension
