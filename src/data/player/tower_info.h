// A tower of somebody's deck in the server's records: its library id and its level.
#pragma once

#include "engine/serial/record.h"

namespace qx {

// In battles, the clan chat and the hall of fame.
struct TowerInfo {
  std::int32_t id = 0;
  std::int32_t level = 0;
};
QX_JSON(TowerInfo, id, level);

// In the profile save and on a player's card.
struct UserTowerInfo {
  std::int32_t id = 0;
  std::int32_t level = 0;
};
QX_JSON(UserTowerInfo, id, level);

}  // namespace qx
