#include "data/rest/friends.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/battle/battle_type.h"
#include "data/push/tcp_packet.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rooms/rooms_regions.h"
#include "local_server/rules/friends.h"

namespace qx::local {
namespace {

// A friend battle is played in PvP or co-op, in a room that the inviter's client names by the
// battle's type, the inviter's own user id and a code of random digits.
struct FriendRoomPrefix {
  BattleType type;
  std::string_view prefix;
};
constexpr std::array kFriendRoomPrefixes{FriendRoomPrefix{BattleType::PVP, "friendPvp"},
                                         FriendRoomPrefix{BattleType::COOP, "friendCoop"}};
constexpr int kRoomCodeDigits = 6;

// Another player's account, which the request must name.
Account& Other(Call& call, const Account& account, const std::string& friendId) {
  Require(friendId != account.userId());
  Account* other = call.FindAccount(friendId);
  Require(other != nullptr);
  return *other;
}

Account& Friend(Call& call, const Account& account, const std::string& friendId) {
  Require(account.friends.Contains(friendId));
  return Other(call, account, friendId);
}

List<Ref<FriendInfoData>> Cards(Call& call, const List<String>& userIds) {
  auto cards = List<Ref<FriendInfoData>>::Empty();
  for (const String& userId : userIds) {
    if (Ref<FriendInfoData> card = Friends::Card(call, userId)) {
      cards.push_back(std::move(card));
    }
  }
  return cards;
}

FriendsGetFriendsRes GetFriends(Call& call, Account& account, const FriendsGetFriendsReq&) {
  return {.friends = Cards(call, account.friends), .requests = account.friendRequests};
}

FriendsGetInvitesRes GetInvites(Call& call, Account& account, const FriendsGetInvitesReq&) {
  return {.invites = Cards(call, account.friendInvites)};
}

// The player followed the invite link of `friendId`, and asks to be friends.
CommandRes Add(Call& call, Account& account, const FriendsAddReq& request) {
  Friends::Invite(call, account, Other(call, account, request.friendId));
  return kDone;
}

FriendsInviteRes Invite(Call& call, Account& account, const FriendsInviteReq& request) {
  const bool invited = Friends::Invite(call, account, Other(call, account, request.friendId));
  return {.invited = invited, .alreadyInvited = !invited};
}

CommandRes AcceptInvite(Call& call, Account& account, const FriendsAcceptInviteReq& request) {
  Require(account.friendInvites.Contains(request.friendId));
  Friends::Befriend(call, account, Other(call, account, request.friendId));
  return kDone;
}

CommandRes RejectInvite(Call& call, Account& account, const FriendsRejectInviteReq& request) {
  Require(account.friendInvites.Contains(request.friendId));
  Friends::DropInvitation(account, Other(call, account, request.friendId));
  return kDone;
}

CommandRes Remove(Call& call, Account& account, const FriendsRemoveReq& request) {
  Account& other = Friend(call, account, request.friendId);
  account.friends.Remove(other.userId());
  other.friends.Remove(account.userId());
  call.Push(other.userId(), TcpPacketType::REMOVE_FRIEND,
            TcpFriendId{.friendId = account.userId()});
  return kDone;
}

// The room's name that the game makes for a friend battle of the type that `inviter` starts: its
// prefix, the inviter's user id, an underscore and a code of `kRoomCodeDigits` digits.
bool IsFriendRoom(std::string_view roomId, BattleType type, std::string_view inviter) {
  const auto prefix = std::ranges::find(kFriendRoomPrefixes, type, &FriendRoomPrefix::type);
  if (prefix == kFriendRoomPrefixes.end() || !roomId.starts_with(prefix->prefix)) {
    return false;
  }
  roomId.remove_prefix(prefix->prefix.size());
  if (!roomId.starts_with(inviter) || !roomId.substr(inviter.size()).starts_with('_')) {
    return false;
  }
  const std::string_view code = roomId.substr(inviter.size() + 1);
  return std::ssize(code) == kRoomCodeDigits &&
         std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
}

// Only to a friend, into a room of the form that the game makes, in a region of the server list,
// and under the inviter's own name, whatever the request says.
FriendsBattleInviteRes BattleInvite(Call& call, Account& account,
                                    const FriendsBattleInviteReq& request) {
  const Account& other = Friend(call, account, request.friendId);
  Require(IsFriendRoom(request.roomId, request.battleType, account.userId()) &&
          IsRoomsRegion(request.serverRegion));
  call.backend.invitations.Invite(account.userId(), request.roomId, other.userId(), call.now);
  call.Push(other.userId(), TcpPacketType::FRIEND_BATTLE_INVITE,
            TcpFriendBattleInvite{.friendId = account.userId(),
                                  .roomId = request.roomId,
                                  .name = account.name,
                                  .battleType = request.battleType,
                                  .serverRegion = request.serverRegion});
  return {.sended = call.backend.push.OnlineUsers().contains(other.userId())};
}

FriendsBattleAnswerRes BattleAnswer(Call& call, Account& account,
                                    const FriendsBattleAnswerReq& request) {
  const Account& other = Friend(call, account, request.friendId);
  call.Push(other.userId(), TcpPacketType::FRIEND_BATTLE_ANSWER,
            TcpFriendBattleAnswer{.answer = request.answer});
  return {.sended = call.backend.push.OnlineUsers().contains(other.userId())};
}

}  // namespace

void AddFriendsRoutes(Routes& routes) {
  routes.Add<endpoint::FriendsGetFriends>(GetFriends);
  routes.Add<endpoint::FriendsGetInvites>(GetInvites);
  routes.Add<endpoint::FriendsAdd>(Add);
  routes.Add<endpoint::FriendsInvite>(Invite);
  routes.Add<endpoint::FriendsAcceptInvite>(AcceptInvite);
  routes.Add<endpoint::FriendsRejectInvite>(RejectInvite);
  routes.Add<endpoint::FriendsRemove>(Remove);
  routes.Add<endpoint::FriendsBattleInvite>(BattleInvite);
  routes.Add<endpoint::FriendsBattleAnswer>(BattleAnswer);
}

}  // namespace qx::local
