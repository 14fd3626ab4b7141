// The battle pass: its state, its levels and their rewards. `chestLimit` counts the infinity chests
// taken.
#pragma once

#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// One player's pass after a battle.
struct BattlePassChange {
  String userId;
  std::int32_t delta = 0;
  std::int32_t points = 0;
  std::int32_t level = 0;
  std::int32_t chestLimit = 0;
};
QX_JSON(BattlePassChange, userId, delta, points, level, chestLimit);

struct BattlePassGetReq : VersionedRequest {};
QX_VERSIONED_REQUEST(BattlePassGetReq);

struct BattlePassGetRes {
  Ref<SaveBattlePass> battlePass;
  // Of no use without it: an answer that lacks it is a bad answer.
  static constexpr auto kRequired = &BattlePassGetRes::battlePass;
};
QX_JSON(BattlePassGetRes, battlePass);

struct BattlePassActivateReq : VersionedRequest {};
QX_VERSIONED_REQUEST(BattlePassActivateReq);

struct BattlePassActivateRes {
  bool active = false;
};
QX_JSON(BattlePassActivateRes, active);

// `version` is named in the list because the macro is the one for plain user requests. Left out
// there, it would be missing from the record, although the struct inherits it.
struct BattlePassAddPointsReq : VersionedRequest {
  std::int32_t points = 0;
};
QX_USER_REQUEST(BattlePassAddPointsReq, points, version);

struct BattlePassAddPointsRes {
  std::int32_t season = 0;
  std::int32_t points = 0;
  std::int32_t level = 0;
  std::int32_t chestLimit = 0;
};
QX_JSON(BattlePassAddPointsRes, season, points, level, chestLimit);

struct BattlePassBuyLevelReq : VersionedRequest {};
QX_VERSIONED_REQUEST(BattlePassBuyLevelReq);

// No member tells whether the purchase went through; the numbers are the whole answer. Their list
// puts `level` before `points`, the reverse of `BattlePassAddPointsRes`, and that order is the key
// order.
struct BattlePassBuyLevelRes {
  std::int32_t crystal = 0;  // the new balance
  std::int32_t level = 0;
  std::int32_t points = 0;
  std::int32_t chestLimit = 0;
};
QX_JSON(BattlePassBuyLevelRes, crystal, level, points, chestLimit);

// Season, track and index together pick one reward: index 0 with `free` true and index 0 with
// `free` false are two different ones.
struct BattlePassTakeRewardReq : VersionedRequest {
  std::int32_t season = 0;
  bool free = false;  // the free track, not the paid one
  std::int32_t index = 0;
  bool test = false;
};
QX_VERSIONED_REQUEST(BattlePassTakeRewardReq, season, free, index, test);

// Both tracks have a list here, although a request names a single track.
struct BattlePassTakeRewardRes {
  List<std::int32_t> rewardsFree;
  List<std::int32_t> rewardsPayed;
  Ref<CurrencyRes> data;  // what was credited
  // Covers `data` alone, so either list may be empty in a good answer. Being static, it is no part
  // of the record's contents and stays out of the list below.
  static constexpr auto kRequired = &BattlePassTakeRewardRes::data;
};
QX_JSON(BattlePassTakeRewardRes, rewardsFree, rewardsPayed, data);

struct BattlePassTakeInfinityRewardReq : VersionedRequest {
  std::int32_t season = 0;
  std::int32_t count = 0;
};
QX_VERSIONED_REQUEST(BattlePassTakeInfinityRewardReq, season, count);

// One `ChestOpenResult` covers the whole call: a request with `count` 3 still gets a single
// `result`, not three. Only that member is required; the three numbers beside it are not checked.
struct BattlePassTakeInfinityRewardRes {
  Ref<ChestOpenResult> result;
  std::int32_t battlePassLevel = 0;
  std::int32_t battlePassPoints = 0;
  std::int32_t battlePassChestLimit = 0;
  static constexpr auto kRequired = &BattlePassTakeInfinityRewardRes::result;
};
QX_JSON(BattlePassTakeInfinityRewardRes, result, battlePassLevel, battlePassPoints,
        battlePassChestLimit);

}  // namespace qx
