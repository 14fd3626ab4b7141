// An amount of one currency or item: every price and reward of the game, and the balances in the
// server's answers.
#pragma once

#include "engine/serial/record.h"

namespace qx {

enum class CurrencyType : std::int32_t {
  GOLD = 0,
  CRYSTAL = 1,
  COOP_KEY = 2,
  CHEST = 3,
  EMOJI = 4,
  BOARD = 5,
  TOWER = 6,
  AVATAR = 7,
  FLAG = 8,
  DEFENDER = 9,
  GEAR = 10,
  BUFF = 11,
  BP_POINTS = 12,
  AVATAR_FRAME = 13,
};
QX_ENUM(CurrencyType, GOLD, CRYSTAL, COOP_KEY, CHEST, EMOJI, BOARD, TOWER, AVATAR, FLAG, DEFENDER,
        GEAR, BUFF, BP_POINTS, AVATAR_FRAME);

// The library's amounts are shared: change a copy, never the original.
struct LibCurrency {
  std::int32_t value = 0;  // pieces of a tower or defender, hours of a buff, unread for cosmetics
  CurrencyType type{};
  std::int32_t id = 0;  // the item's library id; 0 for a plain currency

  bool operator==(const LibCurrency&) const = default;
};
QX_JSON(LibCurrency, value, type, id);
QX_MSGPACK(LibCurrency, type, id, value);

inline Ref<LibCurrency> MakeCurrency(CurrencyType type, std::int32_t value, std::int32_t id = 0) {
  return Share(LibCurrency{.value = value, .type = type, .id = id});
}

}  // namespace qx
