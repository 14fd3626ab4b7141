/*
 * Keeps friendships and invitations mirrored on two accounts and pushes the changes to the players
 * concerned. An invitation either waits as a request on one side and an invite on the other, or,
 * when the other player had already invited, goes straight to Befriend. Befriend clears the
 * pending entries through DropInvitation before it writes the friend lists.
 */
#include "local_server/rules/friends.h"

#include "data/push/tcp_packet.h"
#include "local_server/backend.h"
#include "local_server/rules/clans.h"

namespace qx::local::Friends {

Ref<FriendInfoData> Card(Call& call, const std::string& userId) {
  const Account* account = call.FindAccount(userId);
  if (!account) {
    return nullptr;
  }
  auto card = Share(FriendInfoData{.userId = userId,
                                   .name = account->name,
                                   .avatar = account->info->avatar,
                                   .avatarFrame = account->info->avatarFrame,
                                   .flag = account->info->flag,
                                   .pvpRank = account->pvp->rank,
                                   .pvpRankPoints = account->pvp->points,
                                   .online = call.backend.push.OnlineUsers().contains(userId)});
  // The clan fields keep their defaults for a player without a clan.
  if (const std::optional<Clan> clan = Clans::FindOf(call, *account)) {
    card->clanId = clan->clanId();
    card->clanName = clan->info->name;
    card->clanEmblem = clan->info->emblem;
  }
  return card;
}

bool Invite(Call& call, Account& from, Account& to) {
  if (from.friends.Contains(to.userId()) || from.friendRequests.Contains(to.userId())) {
    return false;
  }
  // Here the other player asked first, so the answer is a friendship; storing a second invitation
  // would leave one pending in each direction.
  if (from.friendInvites.Contains(to.userId())) {
    Befriend(call, from, to);
    return true;
  }
  from.friendRequests.push_back(to.userId());
  to.friendInvites.push_back(from.userId());
  call.Push(to.userId(), TcpPacketType::NEW_INVITE, TcpFriendId{.friendId = from.userId()});
  return true;
}

void Befriend(Call& call, Account& one, Account& other) {
  DropInvitation(one, other);
  // Each pass handles one side. The check keeps a repeated call from listing a friend twice, while
  // the push goes out on each call.
  for (auto [self, mate] : {std::pair{&one, &other}, std::pair{&other, &one}}) {
    if (!self->friends.Contains(mate->userId())) {
      self->friends.push_back(mate->userId());
    }
    call.Push(self->userId(), TcpPacketType::NEW_FRIEND, TcpFriendId{.friendId = mate->userId()});
  }
}

void DropInvitation(Account& one, Account& other) {
  // Both lists are cleared on both accounts, so the caller need not know who invited whom, and the
  // call changes nothing when no invitation exists.
  for (auto [self, mate] : {std::pair{&one, &other}, std::pair{&other, &one}}) {
    self->friendInvites.RemoveAll([&](const String& id) { return id == mate->userId(); });
    self->friendRequests.RemoveAll([&](const String& id) { return id == mate->userId(); });
  }
}

void TellPresence(Call& call, const std::string& userId, bool online) {
  const Account* account = call.FindAccount(userId);
  if (!account) {
    return;
  }
  for (const String& friendId : account->friends) {
    call.Push(friendId, online ? TcpPacketType::ONLINE : TcpPacketType::OFFLINE,
              TcpOnline{.friendId = userId});
  }
}

}  // namespace qx::local::Friends
