// A player's standing in a clan.
#pragma once

#include "engine/serial/record.h"

namespace qx {

// A higher role has more rights.
enum class ClanRoleType : std::int32_t {
  NONE = 0,
  MEMBER = 1,
  MODERATOR = 2,
  DEPUTY = 3,
  OWNER = 4,
};
QX_ENUM(ClanRoleType, NONE, MEMBER, MODERATOR, DEPUTY, OWNER);

}  // namespace qx
