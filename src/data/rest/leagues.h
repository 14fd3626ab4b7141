// Leagues: battles, which extend those of PvP, the leaderboards and the hall of fame.
#pragma once

#include <tuple>

#include "data/player/tower_info.h"
#include "data/rest/battle.h"
#include "data/rest/pvp.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// Takes a league battle through the same steps as PvP: the start request names the players, the
// end request reports the winner under a `battleId`, and the result request asks by that id for
// both sides' outcome. The win and loss records inherit the PvP ones and add league standings, but
// each JSON list has to spell out the base's keys again. The leaderboard and the hall of fame are
// plain queries that share `LeaguesUserInfo`.
struct LeaguesBattleStartReq : UserRequest {
  List<Ref<PvpUserInfo>> users;
  bool friend_ = false;
  bool noReward = false;
  bool tutorial = false;
  String key;
  std::int32_t libBattleId = 0;
};
QX_USER_REQUEST(LeaguesBattleStartReq, users, friend_, noReward, tutorial, key, libBattleId);

struct LeaguesBattleEndReq : PvpBattleEndReq {};
// Written with `QX_JSON` because `QX_VERSIONED_REQUEST` would put `version` straight after
// `userId`, while here it follows `key`. A key added to `PvpBattleEndReq` must be added here too.
QX_JSON(LeaguesBattleEndReq, requestId, userId, battleId, winnerUserId, bossKills, key, version,
        userStatistics, userBuffs);

struct LeaguesBattleResultReq : UserRequest {
  String battleId;
};
QX_USER_REQUEST(LeaguesBattleResultReq, battleId);

struct LeaguesBattleResultWin : PvpBattleResultWin {
  std::int32_t league = 0;
  std::int32_t leagueBest = 0;
  std::int32_t leaguePoints = 0;
  std::int32_t leaguePointsDelta = 0;
};
// The PvP keys come first in their own order, then the four league keys. A member added to the
// base stays out of this JSON until it is named here.
QX_JSON(LeaguesBattleResultWin, rank, bestRank, points, bestPoints, gold, crystal, streak, wins,
        fire, pointsDelta, goldDelta, bpPointsDelta, streakPointsDelta, streakGoldDelta,
        fireGoldDelta, fireCrystalDelta, fireBpPointsDelta, bpPointsTake, bpbonusGoldDelta,
        bpbonusPointsDelta, league, leagueBest, leaguePoints, leaguePointsDelta);

struct LeaguesBattleResultLoose : PvpBattleResultLoose {
  std::int32_t league = 0;
  std::int32_t leagueBest = 0;
  std::int32_t leaguePoints = 0;
  std::int32_t leaguePointsDelta = 0;
};
QX_JSON(LeaguesBattleResultLoose, rank, points, pointsDelta, streak, defeats, fire, gold, crystal,
        fireGoldDelta, fireCrystalDelta, fireBpPointsDelta, bpPointsTake, league, leagueBest,
        leaguePoints, leaguePointsDelta);

// Derives from `BattleResult`, not from `PvpBattleResult`, so it has no `friend_` or `noReward` to
// give back.
struct LeaguesBattleResult : BattleResult {
  Ref<PvpUserInfo> winner;
  Ref<PvpUserInfo> looser;
  Ref<LeaguesBattleResultWin> win;
  Ref<LeaguesBattleResultLoose> loose;
  // The loser's records are required as well as the winner's.
  static constexpr std::tuple kRequired{&LeaguesBattleResult::winner, &LeaguesBattleResult::looser,
                                        &LeaguesBattleResult::win, &LeaguesBattleResult::loose};
};
QX_JSON(LeaguesBattleResult, libBattleId, battleId, winner, looser, win, loose, battlePassChanges,
        userStatistics, userBuffs);

struct LeaguesUserInfo {
  String userId;
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
};
QX_JSON(LeaguesUserInfo, userId, name, avatar, avatarFrame, flag);

struct LeaguesUser {
  std::int32_t place = 0;  // from 1
  std::int32_t league = 0;
  std::int32_t points = 0;
  Ref<LeaguesUserInfo> info;
};
QX_JSON(LeaguesUser, place, league, points, info);

struct LeaguesLeaderboardGetReq : UserRequest {
  bool grand = false;  // the grand season's table
};
QX_USER_REQUEST(LeaguesLeaderboardGetReq, grand);

struct LeaguesLeaderboardGetRes {
  List<Ref<LeaguesUser>> users;
};
QX_JSON(LeaguesLeaderboardGetRes, users);

struct LeaguesDeckUse {
  List<Ref<TowerInfo>> towers;
  std::int32_t count = 0;  // battles played with this deck
};
QX_JSON(LeaguesDeckUse, towers, count);

// The winner of a past season.
struct LeaguesHallOfFameUser {
  std::int32_t season = 0;
  std::int32_t points = 0;
  Ref<LeaguesUserInfo> info;
  List<Ref<LeaguesDeckUse>> decks;
};
QX_JSON(LeaguesHallOfFameUser, season, points, info, decks);

struct LeaguesHallOfFameGetReq : UserRequest {};
// With no keys of its own, it sends just `requestId` and `userId`.
QX_USER_REQUEST(LeaguesHallOfFameGetReq);

struct LeaguesHallOfFameGetRes {
  List<Ref<LeaguesHallOfFameUser>> users;
};
QX_JSON(LeaguesHallOfFameGetRes, users);

}  // namespace qx
