// The seasons of the battle pass, each with its levels, its two tracks and its bonuses.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

struct LibBattlePassReward {
  std::int32_t points = 0;  // that complete the level
  Ref<LibCurrency> free;
  Ref<LibCurrency> payed;
  std::int32_t price = 0;  // in crystals, to buy the level

  Ref<LibBattlePassReward> Clone() const;
};
QX_JSON(LibBattlePassReward, points, free, payed, price);

// The gold and cups bonuses are fractions.
struct LibBattlePassSeason {
  std::int32_t id = 0;
  String name;
  bool showTimer = false;
  List<Ref<LibBattlePassReward>> rewards;  // one for each level
  String endCron;
  std::int32_t title = 0;
  std::int32_t skuId = 0;
  std::int32_t plusSkuId = 0;
  std::int32_t iconFull = 0;
  std::int32_t iconSmall = 0;
  std::uint16_t emojiId = 0;
  std::int32_t questsGroup = 0;
  bool infinityReward = false;
  std::int32_t infinityChest = 0;
  std::int32_t infinityChestPrice = 0;  // in pass points
  std::int32_t infinityChestLimit = 0;  // -1 for no limit
  std::int32_t keysBonus = 0;
  float goldBonus = 0;
  std::int32_t plusLevels = 0;
  std::int32_t plusKeysBonus = 0;
  float plusGoldBonus = 0;
  float plusCupsBonus = 0;
  Ref<LibCurrency> plusClanReward;

  // A copy that shares no record with this one.
  Ref<LibBattlePassSeason> Clone() const;
};
QX_JSON(LibBattlePassSeason, id, name, showTimer, rewards, endCron, title, skuId, plusSkuId,
        iconFull, iconSmall, emojiId, questsGroup, infinityReward, infinityChest,
        infinityChestPrice, infinityChestLimit, keysBonus, goldBonus, plusLevels, plusKeysBonus,
        plusGoldBonus, plusCupsBonus, plusClanReward);

struct LibBattlePass {
  String questsRefreshCron;
  std::int32_t updateForceSeason = 0;
  List<Ref<LibBattlePassSeason>> seasons;

  // The first season stands in for an unknown id. Absent only when there is no season at all.
  Ref<LibBattlePassSeason> GetSeason(std::int32_t id) const;
};
QX_JSON(LibBattlePass, questsRefreshCron, updateForceSeason, seasons);

}  // namespace qx
