// The kinds of what a chest holds, as the contents list and the opening display show them: a tower
// or a defender of each rarity, gold, crystals and the cosmetics.
#pragma once

#include "data/battle/rarity_type.h"
#include "engine/serial/record.h"

namespace qx {

enum class ChestRewardItemType : std::int32_t {
  TCOMMON = 0,
  TRARE = 1,
  TUNIQUE = 2,
  TLEGENDARY = 3,
  DCOMMON = 4,
  DRARE = 5,
  DUNIQUE = 6,
  DLEGENDARY = 7,
  GOLD = 8,
  CRYSTAL = 9,
  EMPTY = 10,
  AVATAR = 11,
  FLAG = 12,
  EMOJI = 13,
  AVATAR_FRAME = 14,
};
QX_ENUM(ChestRewardItemType, TCOMMON, TRARE, TUNIQUE, TLEGENDARY, DCOMMON, DRARE, DUNIQUE,
        DLEGENDARY, GOLD, CRYSTAL, EMPTY, AVATAR, FLAG, EMOJI, AVATAR_FRAME);

namespace ChestRewardKinds {

inline constexpr int kDefenderShift = 4;

inline ChestRewardItemType OfTower(RarityType rarity) {
  return static_cast<ChestRewardItemType>(static_cast<int>(rarity));
}
inline ChestRewardItemType OfDefender(RarityType rarity) {
  return static_cast<ChestRewardItemType>(static_cast<int>(rarity) + kDefenderShift);
}
inline bool IsTower(ChestRewardItemType type) {
  return type >= ChestRewardItemType::TCOMMON && type <= ChestRewardItemType::TLEGENDARY;
}
inline bool IsDefender(ChestRewardItemType type) {
  return type >= ChestRewardItemType::DCOMMON && type <= ChestRewardItemType::DLEGENDARY;
}
// Of a tower or defender kind.
inline RarityType RarityOf(ChestRewardItemType type) {
  const int value = static_cast<int>(type);
  return static_cast<RarityType>(IsDefender(type) ? value - kDefenderShift : value);
}

}  // namespace ChestRewardKinds
}  // namespace qx
