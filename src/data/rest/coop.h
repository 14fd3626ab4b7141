// Co-op: battles and their results, keys, the key chest and the fire boost.
#pragma once

#include "data/rest/battle.h"
#include "data/rest/chest.h"
#include "data/rest/player_state.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// In a result it also holds the player's balances after the battle and what each source gave.
struct CoopUserInfo : BattleUserInfo {
  Ref<SaveCoop> data;
  std::int32_t gold = 0;
  std::int32_t goldDelta = 0;  // from all sources
  std::int32_t goldWaveDelta = 0;
  std::int32_t goldFireDelta = 0;
  std::int32_t goldPremiumDelta = 0;
  std::int32_t goldBpbonusDelta = 0;
  std::int32_t goldClanBonusDelta = 0;
  std::int32_t crystal = 0;
  std::int32_t crystalDelta = 0;  // from all sources
  std::int32_t crystalFireDelta = 0;
  std::int32_t bpPointsDelta = 0;
  std::int32_t bpPointsFireDelta = 0;
  std::int32_t bpPointsTake = 0;
};
QX_JSON(CoopUserInfo, name, userId, clan, version, towers, critDamage, level, rank, points, winRate,
        data, avatar, avatarFrame, flag, league, leaguePoints, gold, goldDelta, goldWaveDelta,
        goldFireDelta, goldPremiumDelta, goldBpbonusDelta, goldClanBonusDelta, crystal,
        crystalDelta, crystalFireDelta, bpPointsDelta, bpPointsFireDelta, bpPointsTake);

struct CoopBattleStartReq : UserRequest {
  List<Ref<CoopUserInfo>> users;
  bool friend_ = false;
  bool noReward = false;
  bool tutorial = false;
  String key;
  std::int32_t libBattleId = 0;
};
QX_USER_REQUEST(CoopBattleStartReq, users, friend_, noReward, tutorial, key, libBattleId);

struct CoopBattleEndReq : BattleEndReq {
  std::int32_t wave = 0;
};
QX_JSON(CoopBattleEndReq, requestId, userId, battleId, wave, bossKills, key, version,
        userStatistics, userBuffs);

struct CoopBattleResultReq : UserRequest {
  String battleId;
};
QX_USER_REQUEST(CoopBattleResultReq, battleId);

struct CoopBattleResult : BattleResult {
  bool friend_ = false;
  bool noReward = false;
  List<Ref<CoopUserInfo>> users;
  std::int32_t wave = 0;
  // The players, whom every reader looks through by user id. A player's co-op standing (`data`)
  // may be absent: the profile then keeps its own, and a shared result has no need of it.
  bool HasItsRecords() const {
    return !users.empty() &&
           users.FindIndex([](const Ref<CoopUserInfo>& user) { return !user; }) < 0;
  }
};
QX_JSON(CoopBattleResult, libBattleId, battleId, friend_, noReward, users, wave, battlePassChanges,
        userStatistics, userBuffs);

struct CoopOpenChestReq : VersionedRequest {
  bool all = false;  // as many chests as the keys pay for
  bool test = false;
};
QX_VERSIONED_REQUEST(CoopOpenChestReq, all, test);

struct CoopOpenChestRes {
  Ref<ChestOpenResult> result;
  std::int32_t keys = 0;  // the new balance
  static constexpr auto kRequired = &CoopOpenChestRes::result;
};
QX_JSON(CoopOpenChestRes, result, keys);

struct CoopFireActivateReq : UserRequest {};
QX_USER_REQUEST(CoopFireActivateReq);

struct CoopFireActivateRes {
  bool result = false;
};
QX_JSON(CoopFireActivateRes, result);

struct CoopAddKeysReq : UserRequest {
  std::int32_t count = 0;
};
QX_USER_REQUEST(CoopAddKeysReq, count);

struct CoopAddKeysRes {
  std::int32_t keys = 0;
};
QX_JSON(CoopAddKeysRes, keys);

struct CoopAddKeysTakeReq : UserRequest {
  std::int32_t count = 0;
};
QX_USER_REQUEST(CoopAddKeysTakeReq, count);

struct CoopAddKeysTakeRes {
  std::int32_t keysTake = 0;
};
QX_JSON(CoopAddKeysTakeRes, keysTake);

struct CoopResetBattleTryReq : UserRequest {};
QX_USER_REQUEST(CoopResetBattleTryReq);

struct CoopResetBattleTryRes {
  std::int32_t battleCount = 0;
};
QX_JSON(CoopResetBattleTryRes, battleCount);

struct CoopAddBattleTryReq : UserRequest {};
QX_USER_REQUEST(CoopAddBattleTryReq);

struct CoopAddBattleTryRes {
  std::int32_t battleCount = 0;
};
QX_JSON(CoopAddBattleTryRes, battleCount);

}  // namespace qx
