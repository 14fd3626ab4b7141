#include "data/rest/friends.h"

#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"

namespace qx::local {
namespace {

// PENDING: the paths that make friends. Until then nobody has a friend or an invitation.
FriendsGetFriendsRes GetFriends(Call&, Account&, const FriendsGetFriendsReq&) {
  return {.friends = List<Ref<FriendInfoData>>::Empty(), .requests = List<String>::Empty()};
}

FriendsGetInvitesRes GetInvites(Call&, Account&, const FriendsGetInvitesReq&) {
  return {.invites = List<Ref<FriendInfoData>>::Empty()};
}

}  // namespace

void AddFriendsRoutes(Routes& routes) {
  routes.Add<endpoint::FriendsGetFriends>(GetFriends);
  routes.Add<endpoint::FriendsGetInvites>(GetInvites);
}

}  // namespace qx::local
