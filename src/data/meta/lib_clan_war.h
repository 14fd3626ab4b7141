// The rules of clan wars: who takes part, the schedule, fuel, points and rewards.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

struct LibClanWarCheckpoint {
  float progress = 0;       // the fraction of the stage's points that reaches it
  Ref<LibCurrency> reward;  // chests

  // At or above its fraction: the war tab's mark and the reward at the war's end agree.
  bool ReachedBy(std::int32_t points, std::int32_t stagePoints) const {
    return stagePoints > 0 && static_cast<float>(points) / stagePoints >= progress;
  }
};
QX_JSON(LibClanWarCheckpoint, progress, reward);

struct LibClanWarReward {
  std::int32_t place = 0;
  Ref<LibCurrency> reward;  // chests
};
QX_JSON(LibClanWarReward, place, reward);

struct LibClanWar {
  String startCron;
  String endCron;
  String refreshCron;
  String duelStartCron;
  String duelEndCron;
  std::int32_t joinCooldownMinutes = 0;
  std::int32_t fromRank = 0;
  std::int32_t maxFuel = 0;
  std::int32_t clansInGroup = 0;
  std::int32_t minMembersInClan = 0;
  std::int32_t defendersCount = 0;
  std::int32_t stage1Points = 0;
  std::int32_t stage2Points = 0;
  std::int32_t refreshLivePoints = 0;
  std::int32_t shieldStartMinutes = 0;
  std::int32_t shieldRepairMinutes = 0;
  List<Ref<LibClanWarCheckpoint>> checkpoints1;
  List<Ref<LibClanWarCheckpoint>> checkpoints2;
  List<Ref<LibClanWarReward>> rewards;  // the first is shown as the main prize
  std::int32_t x2fromRank = 0;
  List<float> dayMultipliers;  // by the index of the war day
  List<std::int32_t> duelBattleIds;
  std::int32_t duelWinnerPoints = 0;
  std::int32_t duelLooserPoints = 0;
  std::int32_t duelHealthPoints = 0;
  float duelBattleDelay = 0;
  std::int32_t siegeBattleId = 0;
  std::int32_t siegePoints = 0;
  std::int32_t siegeBossPoints = 0;
  std::int32_t repairMinutes = 0;
  std::int32_t maxMinutesCanRepair = 0;
  std::int32_t repairMinutesDecrease = 0;
  std::int32_t repairPoints = 0;

  // Every stage but the first counts as the second.
  std::int32_t StagePoints(std::int32_t stage) const {
    return stage == 1 ? stage1Points : stage2Points;
  }
  const List<Ref<LibClanWarCheckpoint>>& Checkpoints(std::int32_t stage) const {
    return stage == 1 ? checkpoints1 : checkpoints2;
  }
};
QX_JSON(LibClanWar, startCron, endCron, refreshCron, duelStartCron, duelEndCron,
        joinCooldownMinutes, fromRank, maxFuel, clansInGroup, minMembersInClan, defendersCount,
        stage1Points, stage2Points, refreshLivePoints, shieldStartMinutes, shieldRepairMinutes,
        checkpoints1, checkpoints2, rewards, x2fromRank, dayMultipliers, duelBattleIds,
        duelWinnerPoints, duelLooserPoints, duelHealthPoints, duelBattleDelay, siegeBattleId,
        siegePoints, siegeBossPoints, repairMinutes, maxMinutesCanRepair, repairMinutesDecrease,
        repairPoints);

}  // namespace qx
