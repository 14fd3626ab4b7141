// The clan rules that the client and the server both apply: who in a clan may do what. The client's
// own rules of its clan screens join this namespace in `social/clans/clan_rules.h`.
#pragma once

#include <cstdint>

namespace qx {

enum class ClanRoleType : std::int32_t;

namespace ClanRules {

// Moderators, the deputy and the owner see and answer join requests.
bool AnswersRequests(ClanRoleType role);
// The deputy and the owner raise and lower members.
bool ChangesRoles(ClanRoleType role);
// The deputy and the owner take anybody's defenders off the clan-war line; a member only his own.
bool RemovesAnyDefenders(ClanRoleType role);
// Only the owner edits and renames the clan.
bool EditsClan(ClanRoleType role);

}  // namespace ClanRules
}  // namespace qx
