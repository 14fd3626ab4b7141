// The kinds of battle.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class BattleType : std::int32_t { PVP, COOP, CLAN_WAR_SIEGE, CLAN_WAR_DUEL, LEAGUES };
QX_ENUM(BattleType, PVP, COOP, CLAN_WAR_SIEGE, CLAN_WAR_DUEL, LEAGUES);

// These kinds share the PvP wave formulas; the other two share the co-op ones.
constexpr bool IsPvpLike(BattleType type) {
  return type == BattleType::PVP || type == BattleType::CLAN_WAR_DUEL ||
         type == BattleType::LEAGUES;
}

}  // namespace qx
