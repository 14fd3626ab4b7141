// PvP: battles and their results, the rank track and the fire boost.
#pragma once

#include <tuple>

#include "data/rest/battle.h"
#include "data/rest/currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// Describes a PvP battle from its start to its rewards. `PvpBattleStartReq` names the players,
// `PvpBattleEndReq` reports who won under a `battleId`, and `PvpBattleResultReq` asks by that id
// for the outcome, which has separate records for winner and loser. The remaining pairs each deal
// with one thing: a step of the rank track, the fire boost, the storage of battle-pass points, the
// points or the pass. League battles derive from several of these types, so a change here reaches
// them too.
struct PvpUserInfo : BattleUserInfo {
  std::int32_t streak = 0;
  bool fire = false;
};
// `streak` and `fire` stand among the inherited keys, after `winRate`: the order is that of this
// list, not of the declarations.
QX_JSON(PvpUserInfo, name, userId, version, towers, critDamage, level, rank, points, winRate,
        streak, fire, avatar, avatarFrame, flag, clan, league, leaguePoints);

struct PvpBattleStartReq : UserRequest {
  List<Ref<PvpUserInfo>> users;
  // `friend` is a C++ keyword, hence the underscore.
  bool friend_ = false;
  bool noReward = false;
  bool tutorial = false;
  String key;
  std::int32_t libBattleId = 0;
};
QX_USER_REQUEST(PvpBattleStartReq, users, friend_, noReward, tutorial, key, libBattleId);

struct PvpBattleEndReq : BattleEndReq {
  String winnerUserId;
};
// `version` follows `key` here, whereas `QX_VERSIONED_REQUEST` would put it third.
// `LeaguesBattleEndReq` repeats this list and has to be kept in step with it.
QX_JSON(PvpBattleEndReq, requestId, userId, battleId, winnerUserId, bossKills, key, version,
        userStatistics, userBuffs);

struct PvpBattleResultReq : UserRequest {
  String battleId;
};
QX_USER_REQUEST(PvpBattleResultReq, battleId);

// Balances and counters are those after the battle; a `Delta` is what one source gave.
struct PvpBattleResultWin {
  std::int32_t rank = 0;
  std::int32_t bestRank = 0;
  std::int32_t points = 0;
  std::int32_t bestPoints = 0;
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
  std::int32_t streak = 0;
  std::int32_t wins = 0;
  bool fire = false;
  std::int32_t pointsDelta = 0;
  std::int32_t goldDelta = 0;
  std::int32_t bpPointsDelta = 0;
  std::int32_t streakPointsDelta = 0;
  std::int32_t streakGoldDelta = 0;
  std::int32_t fireGoldDelta = 0;
  std::int32_t fireCrystalDelta = 0;
  std::int32_t fireBpPointsDelta = 0;
  std::int32_t bpPointsTake = 0;
  std::int32_t bpbonusGoldDelta = 0;
  std::int32_t bpbonusPointsDelta = 0;
};
QX_JSON(PvpBattleResultWin, rank, bestRank, points, bestPoints, gold, crystal, streak, wins, fire,
        pointsDelta, goldDelta, bpPointsDelta, streakPointsDelta, streakGoldDelta, fireGoldDelta,
        fireCrystalDelta, fireBpPointsDelta, bpPointsTake, bpbonusGoldDelta, bpbonusPointsDelta);

// Not a part of the winner's record: it counts `defeats` in place of `wins`, and has no best
// values and no streak deltas.
struct PvpBattleResultLoose {
  std::int32_t rank = 0;
  std::int32_t points = 0;
  std::int32_t pointsDelta = 0;
  std::int32_t streak = 0;
  std::int32_t defeats = 0;
  bool fire = false;
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
  std::int32_t fireGoldDelta = 0;
  std::int32_t fireCrystalDelta = 0;
  std::int32_t fireBpPointsDelta = 0;
  std::int32_t bpPointsTake = 0;
};
QX_JSON(PvpBattleResultLoose, rank, points, pointsDelta, streak, defeats, fire, gold, crystal,
        fireGoldDelta, fireCrystalDelta, fireBpPointsDelta, bpPointsTake);

struct PvpBattleResult : BattleResult {
  bool friend_ = false;
  bool noReward = false;
  Ref<PvpUserInfo> winner;
  Ref<PvpUserInfo> looser;
  Ref<PvpBattleResultWin> win;
  Ref<PvpBattleResultLoose> loose;
  // A tuple because four members are required; a record that requires one names it by a plain
  // member pointer.
  static constexpr std::tuple kRequired{&PvpBattleResult::winner, &PvpBattleResult::looser,
                                        &PvpBattleResult::win, &PvpBattleResult::loose};
};
QX_JSON(PvpBattleResult, libBattleId, battleId, friend_, noReward, winner, looser, win, loose,
        battlePassChanges, userStatistics, userBuffs);

struct PvpTakeRewardReq : VersionedRequest {
  std::int32_t index = 0;  // a position in `LibPvP::pointsRewards`
  bool payed = false;
  bool test = false;
};
QX_VERSIONED_REQUEST(PvpTakeRewardReq, index, payed, test);

struct PvpTakeRewardRes {
  // The steps taken on both lines, as in `SavePvp`, whichever line `payed` chose.
  List<std::int32_t> rewards;
  List<std::int32_t> rewardsPayed;
  Ref<CurrencyRes> data;  // what was credited
  static constexpr auto kRequired = &PvpTakeRewardRes::data;
};
QX_JSON(PvpTakeRewardRes, rewards, rewardsPayed, data);

struct PvpFireActivateReq : UserRequest {};
// Nothing follows the type here, so `__VA_OPT__` drops the comma that would otherwise trail after
// `userId`.
QX_USER_REQUEST(PvpFireActivateReq);

struct PvpFireActivateRes {
  bool result = false;
};
QX_JSON(PvpFireActivateRes, result);

struct PvpAddBpPointsTakeReq : UserRequest {
  std::int32_t count = 0;  // negative as the storage refills
};
QX_USER_REQUEST(PvpAddBpPointsTakeReq, count);

struct PvpAddBpPointsTakeRes {
  // A total, as in `SavePvp`, where the request's `count` is a change to it.
  std::int32_t bpPointsTake = 0;
};
QX_JSON(PvpAddBpPointsTakeRes, bpPointsTake);

struct PvpSetPontsReq : VersionedRequest {
  std::int32_t points = 0;
};
QX_VERSIONED_REQUEST(PvpSetPontsReq, points);

struct PvpSetPontsRes {
  std::int32_t points = 0;
  std::int32_t rank = 0;
};
QX_JSON(PvpSetPontsRes, points, rank);

struct PvpActivatePassReq : UserRequest {
  std::int32_t pass = 0;
};
QX_USER_REQUEST(PvpActivatePassReq, pass);

struct PvpActivatePassRes {
  std::int32_t pass = 0;
};
QX_JSON(PvpActivatePassRes, pass);

}  // namespace qx
