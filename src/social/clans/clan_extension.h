// The operations on the player's clan.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace qx {

class ProfileContext;
struct ClanFullInfo;
struct Contexts;

namespace ClanExtension {

void RefreshClanMemberOnline(ProfileContext& profile, const std::string& memberId, bool online);

// The player has founded a clan: its owner from now, with its channel and the push channel told.
void EnterOwnClan(Contexts& contexts, const std::string& clanId, const Ref<ClanFullInfo>& clan);
// The server has let the player go: no clan, no war, and a clan co-op turns into plain co-op.
void LeaveOwnClan(Contexts& contexts);

}  // namespace ClanExtension
}  // namespace qx
