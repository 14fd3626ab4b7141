// What a real-money purchase buys.
#pragma once

#include "engine/serial/record.h"

namespace qx {

// Gives each kind of purchase a fixed number and names the same enumerators to `QX_ENUM`, so both
// lists change together.
enum class IAPType : std::int32_t {
  NONE = 0,
  BATTLE_PASS = 1,
  CRYSTAL = 2,
  OFFER = 3,
  PVP_PASS = 4,
  CRYSTAL_X2 = 5,
  CLAN_PREMIUM = 6,
  BATTLE_PASS_PLUS = 7,
};
QX_ENUM(IAPType, NONE, BATTLE_PASS, CRYSTAL, OFFER, PVP_PASS, CRYSTAL_X2, CLAN_PREMIUM,
        BATTLE_PASS_PLUS);

}  // namespace qx
