// The settings of PvP and co-op: the rank ladder, matchmaking, rewards and storages. Ranks count
// from 1, and what reads a table by rank fails when the table is too short.
#pragma once

#include <string>

#include "data/meta/lib_currency.h"
#include "engine/serial/record.h"

namespace qx {

// The sprite key of a rank's icon, "icon_rank_01" for rank 1: the client shows it, the packer
// checks that the content has one for each rank.
std::string RankIconKey(int rank);

// The ranks that matchmaking accepts, both inclusive.
struct RankWindow {
  int min = 0;
  int max = 0;
};

struct LibPvPRankReward {
  std::int32_t rank = 0;
  std::int32_t goldWin = 0;
  std::int32_t goldStreak = 0;
  std::int32_t goldFire = 0;
  std::int32_t crystalFire = 0;
  std::int32_t crystalFireLoose = 0;
  std::int32_t bpPointsWin = 0;
  std::int32_t bpPointsFire = 0;
};
QX_JSON(LibPvPRankReward, rank, goldWin, goldStreak, goldFire, crystalFire, crystalFireLoose,
        bpPointsWin, bpPointsFire);

// One step of the reward track.
struct LibPvPPointsReward {
  std::int32_t points = 0;
  Ref<LibCurrency> reward;
  Ref<LibCurrency> payedReward;
};
QX_JSON(LibPvPPointsReward, points, reward, payedReward);

// Opens the track's paid rewards from `fromPoints` up to those of the next pass.
struct LibPvPPass {
  std::int32_t fromPoints = 0;
  std::int32_t skuId = 0;
};
QX_JSON(LibPvPPass, fromPoints, skuId);

struct LibPvP {
  std::int32_t battleId = 0;
  std::int32_t eloDiff = 0;
  List<Ref<LibPvPRankReward>> rankRewards;
  List<Ref<LibPvPPointsReward>> pointsRewards;
  std::int32_t maxFireVideo = 0;
  std::int32_t maxBpPoints = 0;
  std::int32_t maxStreakGold = 0;
  std::int32_t maxStreakPoints = 0;
  std::int32_t maxRank = 0;
  List<std::int32_t> rankRatings;
  List<std::int32_t> rankK;
  List<std::int32_t> rankStreak;
  List<std::int32_t> rankFire;
  List<std::int32_t> mmRankMin;
  List<std::int32_t> mmRankMax;
  List<Ref<LibPvPPass>> pvpPasses;
  std::int32_t restoreHours = 0;
  std::int32_t restoreCount = 0;
  float botBattleDelay = 0;
  std::int32_t firstBotBattleCount = 0;

  int RankOfPoints(int points) const;
  // The fewest points of a rank.
  int RankRating(int rank) const;
  RankWindow MatchWindow(int rank) const;
  // The index of the pass that covers a step at these points, or -1.
  int PassOfPoints(int points) const;
};
QX_JSON(LibPvP, battleId, eloDiff, rankRewards, pointsRewards, maxFireVideo, maxBpPoints,
        maxStreakGold, maxStreakPoints, maxRank, rankRatings, rankK, rankStreak, rankFire,
        mmRankMin, mmRankMax, pvpPasses, restoreHours, restoreCount, botBattleDelay,
        firstBotBattleCount);

struct LibCoopWaveKey {
  std::int32_t wave = 0;
  std::int32_t keys = 0;
};
QX_JSON(LibCoopWaveKey, wave, keys);

struct LibCoopWaveGold {
  std::int32_t wave = 0;
  std::int32_t bossGold = 0;
  std::int32_t waveGold = 0;
  std::int32_t wave5Gold = 0;
};
QX_JSON(LibCoopWaveGold, wave, bossGold, waveGold, wave5Gold);

struct LibCoopWaveBpPoints {
  std::int32_t wave = 0;
  std::int32_t bpPoints = 0;
};
QX_JSON(LibCoopWaveBpPoints, wave, bpPoints);

struct LibCoop {
  std::int32_t battleId = 0;
  std::int32_t battleCount = 0;
  std::int32_t maxKeys = 0;
  std::int32_t bpKeysBonus = 0;
  std::int32_t maxFireVideo = 0;
  std::uint16_t chest = 0;
  std::int32_t chestKeysCost = 0;
  std::int32_t resetHours = 0;
  List<std::int32_t> mmRankMin;
  List<std::int32_t> mmRankMax;
  List<Ref<LibCoopWaveKey>> waveKeys;
  List<Ref<LibCoopWaveGold>> waveGolds;
  List<Ref<LibCoopWaveBpPoints>> waveBpPoints;
  std::int32_t fireGold = 0;
  std::int32_t fireKeys = 0;
  std::int32_t fireBpPoints = 0;
  std::int32_t fireCrystalsMin = 0;
  std::int32_t fireCrystalsMax = 0;
  std::int32_t restoreHours = 0;
  std::int32_t restoreCount = 0;
  float botBattleDelay = 0;

  RankWindow MatchWindow(int rank) const;
  // Fails unless `chestKeysCost` is above 0.
  int ChestsForKeys(int keys) const;
  // The battle-pass points of the first `waves` waves, before the storage's limit.
  int BpPointsOfWaves(int waves) const;
};
QX_JSON(LibCoop, battleId, battleCount, maxKeys, bpKeysBonus, maxFireVideo, chest, chestKeysCost,
        resetHours, mmRankMin, mmRankMax, waveKeys, waveGolds, waveBpPoints, fireGold, fireKeys,
        fireBpPoints, fireCrystalsMin, fireCrystalsMax, restoreHours, restoreCount, botBattleDelay);

}  // namespace qx
