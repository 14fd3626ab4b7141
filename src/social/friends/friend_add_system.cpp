/*
 * Handles the user ids gathered in friendsLinkReq in one pass once isReady() holds, then empties
 * the list and saves. The empty list makes isReady() false again, so later runs do nothing until
 * new ids come.
 */
#include "social/friends/friend_add_system.h"

#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"
#include "social/friends/friends_extension.h"
#include "ui/menu/tutorial_system.h"

namespace qx {

bool FriendAddSystem::isReady() const {
  const ProfileContext& profile = _contexts.profile;
  const NetworkContext& network = _contexts.network;
  // The has-checks go first, because the list may be read only when its component exists.
  return profile.hasFriends() && profile.hasFriendsInvites() && profile.hasFriendsLinkReq() &&
         !profile.friendsLinkReq().users.empty() && TcpController::Connected(network) &&
         TutorialSystem::IsTutorialCompleted(_contexts);
}

// The answers are not awaited: the server's pushes bring the lists.
void FriendAddSystem::Execute() {
  if (!isReady()) {
    return;
  }
  ProfileContext& profile = _contexts.profile;
  RestController& rest = RestOf(_contexts);
  List<String>& users = profile.friendsLinkReq().users;
  const List<Ref<FriendInfoData>>& friends = profile.friends().friends;
  List<Ref<FriendInfoData>>& invites = profile.friendsInvites().invites;
  for (const String& userId : users) {
    const auto isUser = [&](const Ref<FriendInfoData>& each) {
      return each && each->userId == userId;
    };
    if (userId.empty() || friends.Find(isUser)) {
      continue;
    }
    invites.RemoveAll(isUser);
    rest.FriendsAdd(userId);
  }
  // `users` is the component's own list, so it is replaced with itself to announce the change; the
  // save keeps handled ids from returning after a restart.
  users.clear();
  profile.ReplaceFriendsLinkReq(users);
  ProfileExtension::Save(_contexts);
}

}  // namespace qx
