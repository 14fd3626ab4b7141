// Where a chest comes from, which decides how the chest popup opens it. The kinds of its rewards
// come with it.
#pragma once

#include "engine/serial/record.h"
#include "meta/rewards/chest_reward_item_type.h"

namespace qx {

enum class ChestSource : std::int32_t {
  OTHER,
  COOP,
  PVP_NORMAL,
  SUPPORT,
  SHOP_CHEST,
  INBOX,
  RATING,
  BATTLE_PASS_INF,
  PVP_PAYED
};
QX_ENUM(ChestSource, OTHER, COOP, PVP_NORMAL, SUPPORT, SHOP_CHEST, INBOX, RATING, BATTLE_PASS_INF,
        PVP_PAYED);

}  // namespace qx
