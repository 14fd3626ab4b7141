// The operations on the player's clan.
#pragma once

#include <string>

namespace qx {

class ProfileContext;

namespace ClanExtension {

void RefreshClanMemberOnline(ProfileContext& profile, const std::string& memberId, bool online);

}  // namespace ClanExtension
}  // namespace qx
