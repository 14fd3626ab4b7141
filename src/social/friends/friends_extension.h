// The operations on the player's friends.
#pragma once

#include <string>

#include "engine/base/types.h"

namespace qx {

class ProfileContext;
struct Contexts;
struct TcpFriendBattleAnswer;
struct TcpFriendBattleInvite;

namespace FriendsExtension {

// Notes a user whose invite link was followed, unless they are a friend or have invited already.
void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId);

// Both fetch the list, store it and raise the friends badge.
void RefreshFriends(Contexts& contexts, Action onComplete = {});
void RefreshFriendsInvites(Contexts& contexts, Action onComplete = {});
void RefreshFriendOnline(ProfileContext& profile, const std::string& friendId, bool online);

// PENDING: both, the invitation to a friendly battle
inline void OnFriendBattleInvite(Contexts&, const TcpFriendBattleInvite&) {}
inline void OnFriendBattleAnswer(Contexts&, const TcpFriendBattleAnswer&) {}

}  // namespace FriendsExtension
}  // namespace qx
