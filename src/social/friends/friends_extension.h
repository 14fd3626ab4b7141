// The operations on the player's friends: the lists, their changes, and the invitations to a
// friendly battle in both directions.
#pragma once

#include <string>

#include "data/rest/friends.h"
#include "engine/base/types.h"

namespace qx {

class ProfileContext;
struct Contexts;
struct TcpFriendBattleAnswer;
struct TcpFriendBattleInvite;
enum class BattleType : std::int32_t;

namespace FriendsExtension {

// Notes a user whose invite link was followed, unless they are a friend or have invited already.
void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId);

// Both fetch the list, store it and raise the friends badge.
void RefreshFriends(Contexts& contexts, Action onComplete = {});
void RefreshFriendsInvites(Contexts& contexts, Action onComplete = {});
void RefreshFriendOnline(ProfileContext& profile, const std::string& friendId, bool online);

// Each changes the profile's list once the server has agreed.
void RemoveFriend(Contexts& contexts, const std::string& friendId);
void AcceptFriendInvite(Contexts& contexts, const std::string& friendId);
void RemoveFriendInvite(Contexts& contexts, const std::string& friendId);

// Every frame's test of the friend-adding system: the tutorial is behind the player.
// PENDING: `TutorialSystem::IsTutorialCompleted` of the tutorial step takes its place.
bool IsTutorialCompleted(Contexts& contexts);

// Makes a room for the friend, invites the friend into it and waits there with the main menu's
// wait popup.
void InviteToBattle(Contexts& contexts, const Ref<FriendInfoData>& friendInfo,
                    BattleType battleType);

// A friend's invitation: answered busy when the player cannot come, else asked.
void OnFriendBattleInvite(Contexts& contexts, const TcpFriendBattleInvite& invitation);
// The invited friend's answer to the player's invitation.
void OnFriendBattleAnswer(Contexts& contexts, const TcpFriendBattleAnswer& answer);

}  // namespace FriendsExtension
}  // namespace qx
