// The clan rules that the client and the server both apply: who in a clan may do what and a clan
// name's least length. The client's own rules of its clan screens join this namespace in
// `social/clans/clan_rules.h`.
#pragma once

#include <cstdint>
#include <string_view>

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

// More than three characters besides plain spaces (U+0020); any other white space counts.
bool IsLongEnough(std::string_view name);

}  // namespace ClanRules
}  // namespace qx
