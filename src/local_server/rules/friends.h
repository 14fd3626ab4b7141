// Friendships and friend invitations between accounts. Each is written on both accounts: the
// inviter's `friendRequests` and the invited player's `friendInvites`, and then both `friends`.
#pragma once

#include <string>

#include "data/rest/friends.h"
#include "local_server/call.h"

namespace qx::local::Friends {

// The card that the lists show; null for an unknown id.
Ref<FriendInfoData> Card(Call& call, const std::string& userId);

// The invited player hears of it. An invitation to a player who has invited the player already
// makes them friends. False when nothing changed: they are friends, or the invitation stands.
bool Invite(Call& call, Account& from, Account& to);
// Both become friends, and hear of it.
void Befriend(Call& call, Account& one, Account& other);
// Forgets the invitation between the two, in either direction.
void DropInvitation(Account& one, Account& other);

// Tells the user's friends that the user came online or went offline.
void TellPresence(Call& call, const std::string& userId, bool online);

}  // namespace qx::local::Friends
