// The operations on the player's friends.
#pragma once

#include <string>

namespace qx {

class ProfileContext;

namespace FriendsExtension {

// Notes a user whose invite link was followed, unless they are a friend or have invited already.
void AddFriendsLinkRequest(ProfileContext& profile, const std::string& userId);

}  // namespace FriendsExtension
}  // namespace qx
