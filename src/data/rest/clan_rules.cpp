#include "data/rest/clan_rules.h"

#include "data/rest/clan_role.h"

namespace qx::ClanRules {

bool AnswersRequests(ClanRoleType role) {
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

}  // namespace qx::ClanRules
