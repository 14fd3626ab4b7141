// Where a chest comes from, which decides how the chest popup opens it, and the kinds of its
// rewards, which the contents rows and the opening's slots show.
#pragma once

#include "engine/serial/record.h"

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

// Towers by rarity, then defenders by rarity: a unit's kind is its rarity plus `TCOMMON` or
// `DCOMMON`.
enum class ChestRewardItemType : std::int32_t {
  TCOMMON,
  TRARE,
  TUNIQUE,
  TLEGENDARY,
  DCOMMON,
  DRARE,
  DUNIQUE,
  DLEGENDARY,
  GOLD,
  CRYSTAL,
  EMPTY,
  AVATAR,
  FLAG,
  EMOJI,
  AVATAR_FRAME
};
QX_ENUM(ChestRewardItemType, TCOMMON, TRARE, TUNIQUE, TLEGENDARY, DCOMMON, DRARE, DUNIQUE,
        DLEGENDARY, GOLD, CRYSTAL, EMPTY, AVATAR, FLAG, EMOJI, AVATAR_FRAME);

}  // namespace qx
