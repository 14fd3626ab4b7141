// How bot opponents are made for a player's rank, and how they play.
#pragma once

#include "data/battle/battle_type.h"
#include "engine/serial/record.h"

namespace qx {

// An entry of a priority list; the position is the priority.
struct LibBotTower {
  String name;
  std::uint16_t id = 0;
};
QX_JSON(LibBotTower, name, id);

// The ranks that a bot may have, both inclusive.
struct LibBotRankGen {
  std::int32_t min = 0;
  std::int32_t max = 0;
};
QX_JSON(LibBotRankGen, min, max);

// What a bot of one rank owns.
struct LibBotGen {
  float critDamageMin = 0;
  float critDamageMax = 0;
  List<std::int32_t> towerRarityLevelMin;
  List<std::int32_t> towerRarityLevelMax;
  List<List<std::uint16_t>> setups;
};
QX_JSON(LibBotGen, critDamageMin, critDamageMax, towerRarityLevelMin, towerRarityLevelMax, setups);

struct LibBot {
  float botBattleDelay = 0;
  float minThinkTime = 0;
  float maxThinkTime = 0;
  List<Ref<LibBotTower>> upgradePriorityList;
  std::int32_t notUpgradeBelow = 0;
  std::int32_t lowUpgradePriorityBelow = 0;
  List<Ref<LibBotTower>> unitePriorityList;
  std::int32_t notUniteBelow = 0;
  std::int32_t lowUnitePriorityBelow = 0;
  List<Ref<LibBotRankGen>> pvpRankGens;
  List<Ref<LibBotGen>> pvpGens;
  List<Ref<LibBotRankGen>> coopRankGens;
  List<Ref<LibBotGen>> coopGens;
  List<float> upgrCoff;

  // These fail when their table is too short. Ranks count from 1, grades from 0.
  const LibBotRankGen& RankGen(BattleType type, int playerRank) const;
  const LibBotGen& Gen(BattleType type, int botRank) const;
  float UpgradeCoef(int grade) const;

  // Fails unless both think times are above 0: a bot would think for ever within one frame.
  void CheckThinkTimes() const;
};
QX_JSON(LibBot, botBattleDelay, minThinkTime, maxThinkTime, upgradePriorityList, notUpgradeBelow,
        lowUpgradePriorityBelow, unitePriorityList, notUniteBelow, lowUnitePriorityBelow,
        pvpRankGens, pvpGens, coopRankGens, coopGens, upgrCoff);

}  // namespace qx
