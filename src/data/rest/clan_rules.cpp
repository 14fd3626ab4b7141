/*
 * Decides clan rights from a role alone, measures a clan's name and works out when it may next be
 * changed, keeping no state between calls.
 */
#include "data/rest/clan_rules.h"

#include "data/meta/lib_clan.h"
#include "data/rest/clan_info.h"
#include "engine/text/utf8.h"

namespace qx::ClanRules {
namespace {

constexpr int kLeastNameCharacters = 4;

}  // namespace

bool AnswersRequests(ClanRoleType role) {
  // The roles are named one by one, so a new role has no rights until it is added here.
  return role == ClanRoleType::MODERATOR || role == ClanRoleType::DEPUTY ||
         role == ClanRoleType::OWNER;
}

bool ChangesRoles(ClanRoleType role) {
  return role == ClanRoleType::DEPUTY || role == ClanRoleType::OWNER;
}

bool RemovesAnyDefenders(ClanRoleType role) {
  return role == ClanRoleType::DEPUTY || role == ClanRoleType::OWNER;
}

bool EditsClan(ClanRoleType role) {
  return role == ClanRoleType::OWNER;
}

bool IsLongEnough(std::string_view name) {
  int count = 0;
  for (std::string_view rest = name; !rest.empty();) {
    // `Take` removes one character, not one byte, from the front of `rest`, which is also what
    // ends the loop. "a b c" counts 3 and fails; "ab cd" counts 4 and passes.
    count += Utf8::Take(rest) != U' ';
  }
  return count >= kLeastNameCharacters;
}

DateTime NextRename(const ClanInfo& clan, const LibClan& rules) {
  return DateTime::FromUnixMilliseconds(clan.changeNameDate)
      .AddMinutes(rules.changeNameDelayMinutes);
}

}  // namespace qx::ClanRules
