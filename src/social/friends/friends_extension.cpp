#include "social/friends/friends_extension.h"

#include "core/global_extension.h"
#include "data/rest/friends.h"
#include "ecs/contexts.h"
#include "server/rest_controller.h"

namespace qx::FriendsExtension {

static Action RaisingBadge(Contexts& contexts, Action onComplete) {
  return [&contexts, onComplete] {
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::FRIENDS);
    Invoke(onComplete);
  };
}

void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId) {
  const auto isUser = [&](const Ref<FriendInfoData>& info) { return info->userId == userId; };
  const bool known = (profile.hasFriends() && profile.friends().friends.Find(isUser)) ||
                     (profile.hasFriendsInvites() && profile.friendsInvites().invites.Find(isUser));
  if (!known) {
    profile.friendsLinkReq().users.push_back(userId);
  }
}

void RefreshFriends(Contexts& contexts, Action onComplete) {
  RestController& rest = *contexts.network.restController().value;
  rest.StartRoutine(rest.FriendsGetFriendsAsync(RaisingBadge(contexts, onComplete)));
}

void RefreshFriendsInvites(Contexts& contexts, Action onComplete) {
  RestController& rest = *contexts.network.restController().value;
  rest.StartRoutine(rest.FriendsGetInvitesAsync(RaisingBadge(contexts, onComplete)));
}

void RefreshFriendOnline(ProfileContext& profile, const std::string& friendId, bool online) {
  if (!profile.hasFriends()) {
    return;
  }
  const FriendsComponent& current = profile.friends();
  if (const auto user =
          current.friends.Find([&](const auto& each) { return each->userId == friendId; })) {
    user->online = online;
    profile.ReplaceFriends(current.friends, current.requests);
  }
}

}  // namespace qx::FriendsExtension
