// The clan rules that the client and the server both apply: who in a clan may do what, a clan
// name's least length and when a clan may be renamed again. The client's own rules of its clan
// screens join this namespace in `social/clans/clan_rules.h`.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/time/date_time.h"

namespace qx {

enum class ClanRoleType : std::int32_t;
struct ClanInfo;
struct LibClan;

namespace ClanRules {

// Moderators, the deputy and the owner see and answer join requests.
bool AnswersRequests(ClanRoleType role);
// The deputy and the owner raise and lower members.
bool ChangesRoles(ClanRoleType role);
// The deputy and the owner take anybody's defenders off the clan-war line; a member only his own.
bool RemovesAnyDefenders(ClanRoleType role);
// Only the owner edits and renames the clan.
bool EditsClan(ClanRoleType role);

// More than three characters besides plain spaces (U+0020); any other white space counts.
bool IsLongEnough(std::string_view name);

// In UTC, as the server counts it: `changeNameDelayMinutes` after the last rename, so that a change
// of the local clocks in between moves nothing.
DateTime NextRename(const ClanInfo& clan, const LibClan& rules);

}  // namespace ClanRules
}  // namespace qx
