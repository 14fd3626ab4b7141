// The operations on the player's clan.
#pragma once

#include <string>

#include "engine/base/nullable_string.h"
#include "engine/base/ref.h"

namespace qx {

class ProfileContext;
enum class ClanRoleType : std::int32_t;
struct ClanFullInfo;
struct ClanWarInfo;
struct Contexts;

namespace ClanExtension {

// Whether the player is in a clan.
bool HasClan(const ProfileContext& profile);
// The player's clan, empty for none.
const String& OwnClanId(const ProfileContext& profile);
// The player's role in his clan, NONE for no clan.
ClanRoleType OwnRole(const ProfileContext& profile);
// The clan war that the player's clan is in, null before it is known.
Ref<ClanWarInfo> WarOf(const ProfileContext& profile);

void RefreshClanMemberOnline(ProfileContext& profile, const std::string& memberId, bool online);

// The player has founded a clan: its owner from now, with its channel and the push channel told.
void EnterOwnClan(Contexts& contexts, const std::string& clanId, const Ref<ClanFullInfo>& clan);
// The server has let the player go: no clan, no war, and a clan co-op turns into plain co-op.
void LeaveOwnClan(Contexts& contexts);

}  // namespace ClanExtension
}  // namespace qx
