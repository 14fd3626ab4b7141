// The rules of clans: limits, prices, the pieces of emblems and the premium purchase.
#pragma once

#include "data/meta/lib_clan_war.h"

namespace qx {

struct LibClanEmblemElement {
  std::int32_t id = 0;  // within its layer
  String name;
  std::int32_t icon = 0;
};
QX_JSON(LibClanEmblemElement, id, name, icon);

// The bonuses are fractions.
struct LibClan {
  std::int32_t fromRank = 0;
  std::int32_t maxPlayers = 0;
  std::int32_t maxModerators = 0;
  std::int32_t maxDeputies = 0;
  Ref<LibCurrency> priceCreate;
  std::int32_t maxLengthClanName = 0;
  std::int32_t changeCupsValue = 0;  // the step of the least rank points for joining
  std::int32_t joinCooldownHours = 0;
  List<Ref<LibClanEmblemElement>> emblemBackElements;
  List<Ref<LibClanEmblemElement>> emblemMiddleElements;
  List<Ref<LibClanEmblemElement>> emblemFrontElements;
  Ref<LibCurrency> changeNamePrice;
  std::int32_t changeNameDelayMinutes = 0;
  Ref<LibClanWar> war;
  float clanCoopGoldBonus = 0;
  std::int32_t premiumSku = 0;
  std::int32_t premiumMinutesDuration = 0;
  Ref<LibCurrency> premiumReward;
  float premiumCoopSelfGoldBonus = 0;
  float premiumCoopOpponentGoldBonus = 0;
  float premiumChestBonus = 0;
  std::int32_t premiumFuel = 0;
};
QX_JSON(LibClan, fromRank, maxPlayers, maxModerators, maxDeputies, priceCreate, maxLengthClanName,
        changeCupsValue, joinCooldownHours, emblemBackElements, emblemMiddleElements,
        emblemFrontElements, changeNamePrice, changeNameDelayMinutes, war, clanCoopGoldBonus,
        premiumSku, premiumMinutesDuration, premiumReward, premiumCoopSelfGoldBonus,
        premiumCoopOpponentGoldBonus, premiumChestBonus, premiumFuel);

}  // namespace qx
