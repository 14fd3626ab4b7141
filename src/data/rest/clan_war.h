// Acting in a clan war: duels, sieges, defenders and repairs. An answer's `result` tells whether
// the server did what was asked.
#pragma once

#include <tuple>

#include "data/rest/battle.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct ClanWarGetInfoReq : UserRequest {
  String clanId;
};
QX_USER_REQUEST(ClanWarGetInfoReq, clanId);

// `info` is not marked as required, so test it for null before use.
struct ClanWarGetInfoRes {
  Ref<ClanWarInfo> info;
};
QX_JSON(ClanWarGetInfoRes, info);

// The base has no field list of its own, so the one below repeats its members by hand. A member
// added to `BattleUserInfo` must be added there too, or it will not travel. `streak` and `fire`
// sit in the middle because the list sets the key order.
struct ClanWarBattleUserInfo : BattleUserInfo {
  std::int32_t streak = 0;
  bool fire = false;
};
QX_JSON(ClanWarBattleUserInfo, name, userId, clan, version, towers, critDamage, level, rank, points,
        winRate, streak, fire, avatar, avatarFrame, flag, league, leaguePoints);

struct ClanWarDuelBattleStartReq : UserRequest {
  List<Ref<ClanWarBattleUserInfo>> users;
  String key;
  std::int32_t libBattleId = 0;
};
QX_USER_REQUEST(ClanWarDuelBattleStartReq, users, key, libBattleId);

// Uses the plain macro and spells out `requestId` and `userId`, as the inherited members have to
// be listed as well, with `winnerUserId` in between them.
struct ClanWarDuelBattleEndReq : BattleEndReq {
  String winnerUserId;
};
QX_JSON(ClanWarDuelBattleEndReq, requestId, userId, battleId, winnerUserId, bossKills, key, version,
        userStatistics, userBuffs);

struct ClanWarDuelBattleResultReq : UserRequest {
  String battleId;
};
QX_USER_REQUEST(ClanWarDuelBattleResultReq, battleId);

// The two players are placed by outcome, not by who asks. A client learns whether it won by
// comparing its own user id with the one in `winner`.
struct ClanWarDuelBattleResult : BattleResult {
  Ref<ClanWarBattleUserInfo> winner;
  Ref<ClanWarBattleUserInfo> looser;
  std::int32_t winnerPoints = 0;
  std::int32_t looserPoints = 0;
  // A tuple because two members are required; where there is one, a bare member pointer does. The
  // inherited lists are not covered and may be empty.
  static constexpr std::tuple kRequired{&ClanWarDuelBattleResult::winner,
                                        &ClanWarDuelBattleResult::looser};
};
QX_JSON(ClanWarDuelBattleResult, libBattleId, battleId, winner, looser, battlePassChanges,
        winnerPoints, looserPoints, userStatistics, userBuffs);

// `clanId` is the attacker's own clan and `attackedClanId` the target; swapping them would still
// compile, as both are strings.
struct ClanWarSiegeTryAttackReq : UserRequest {
  String clanId;
  String attackedClanId;
};
QX_USER_REQUEST(ClanWarSiegeTryAttackReq, clanId, attackedClanId);

struct ClanWarSiegeTryAttackRes {
  bool result = false;
  Ref<ClanWarDefenderSetData> defence;  // whom the attacker meets
  // A refusal needs no defence: `result` false passes with a null one, while `result` true with a
  // null one fails.
  bool HasItsRecords() const { return !result || defence != nullptr; }
};
QX_JSON(ClanWarSiegeTryAttackRes, result, defence);

// Names the attacked clan only, so the asker is known by the `userId` of the base.
struct ClanWarSiegeUnattackReq : UserRequest {
  String attackedClanId;
};
QX_USER_REQUEST(ClanWarSiegeUnattackReq, attackedClanId);

struct ClanWarSiegeUnattackRes {
  bool result = false;
};
QX_JSON(ClanWarSiegeUnattackRes, result);

struct ClanWarSiegeBattleStartReq : UserRequest {
  Ref<ClanWarBattleUserInfo> user;
  Ref<ClanWarBattleUserInfo> attackedUser;
  String key;
  std::int32_t libBattleId = 0;
};
QX_USER_REQUEST(ClanWarSiegeBattleStartReq, user, attackedUser, key, libBattleId);

// Sends the state of the defenders along with the usual end of a battle. Their key comes right
// after `battleId` here, but last in `ClanWarSiegeBattleResult`.
struct ClanWarSiegeBattleEndReq : BattleEndReq {
  List<Ref<ClanWarDefender>> defenders;
};
QX_JSON(ClanWarSiegeBattleEndReq, requestId, userId, battleId, defenders, bossKills, key, version,
        userStatistics, userBuffs);

struct ClanWarSiegeBattleResultReq : UserRequest {
  String battleId;
};
QX_USER_REQUEST(ClanWarSiegeBattleResultReq, battleId);

struct ClanWarSiegeBattleResult : BattleResult {
  Ref<ClanWarBattleUserInfo> user;
  Ref<ClanWarBattleUserInfo> attackedUser;
  std::int32_t points = 0;
  List<Ref<ClanWarDefender>> defenders;  // as the battle left them
  // Only the two players must be present; an answer with no defenders still counts as whole.
  static constexpr std::tuple kRequired{&ClanWarSiegeBattleResult::user,
                                        &ClanWarSiegeBattleResult::attackedUser};
};
QX_JSON(ClanWarSiegeBattleResult, libBattleId, battleId, user, attackedUser, points,
        battlePassChanges, userStatistics, userBuffs, defenders);

// An id's position in the list is its place on the line, so empty places must be sent too.
// Defender 7 alone in the third place is 0, 0, 7, 0, 0; without the zeros it would move to the
// first.
struct ClanWarSetDefendersReq : UserRequest {
  String clanId;
  List<std::int32_t> defenderIds;  // five places, 0 for an empty one
};
QX_USER_REQUEST(ClanWarSetDefendersReq, clanId, defenderIds);

struct ClanWarSetDefendersRes {
  bool result = false;
};
QX_JSON(ClanWarSetDefendersRes, result);

// `index` is a position and not a defender's id, so it is only as good as the copy of the list it
// was read from. `ClanRules::RemovesAnyDefenders` tells who may name somebody else's entry.
struct ClanWarRemoveDefendersReq : UserRequest {
  String clanId;
  std::int32_t index = 0;  // a position in `ClanWarClanInfo::defenders`
};
QX_USER_REQUEST(ClanWarRemoveDefendersReq, clanId, index);

struct ClanWarRemoveDefendersRes {
  bool result = false;
};
QX_JSON(ClanWarRemoveDefendersRes, result);

// The answer to this one carries no currency, unlike that of the repair by gear, so it tells
// nothing about what was spent.
struct ClanWarRepairByFuelReq : VersionedRequest {
  String clanId;
};
QX_USER_REQUEST(ClanWarRepairByFuelReq, clanId, version);

struct ClanWarRepairByFuelRes {
  bool result = false;
};
QX_JSON(ClanWarRepairByFuelRes, result);

struct ClanWarRepairByGearReq : VersionedRequest {
  String clanId;
};
QX_VERSIONED_REQUEST(ClanWarRepairByGearReq, clanId);

struct ClanWarRepairByGearRes {
  bool result = false;
  Ref<CurrencyRes> currency;  // the gear paid, when the repair was made
  // `IsWhole` checks the payment record itself, and is asked only after a repair that was made. A
  // refusal passes without any currency.
  bool HasItsRecords() const { return !result || IsWhole(currency); }
};
QX_JSON(ClanWarRepairByGearRes, result, currency);

struct ClanWarActivateBuffReq : UserRequest {
  std::int32_t buffId = 0;
  std::int32_t hours = 0;
};
QX_USER_REQUEST(ClanWarActivateBuffReq, buffId, hours);

struct ClanWarActivateBuffRes {
  bool result = false;
};
QX_JSON(ClanWarActivateBuffRes, result);

struct ClanWarAddPointsReq : UserRequest {
  String clanId;
  std::int32_t points = 0;
};
QX_USER_REQUEST(ClanWarAddPointsReq, clanId, points);

struct ClanWarAddPointsRes {
  bool result = false;
};
QX_JSON(ClanWarAddPointsRes, result);

// Has nothing beyond the base, so the player is the only thing it can name.
struct ClanWarResetFuelReq : UserRequest {};
QX_USER_REQUEST(ClanWarResetFuelReq);

struct ClanWarResetFuelRes {
  bool result = false;
};
QX_JSON(ClanWarResetFuelRes, result);

// Takes no index, unlike `ClanWarRemoveDefendersReq`, so it cannot single out one entry of the
// clan's defenders.
struct ClanWarDestroyDefendersReq : VersionedRequest {
  String clanId;
};
QX_VERSIONED_REQUEST(ClanWarDestroyDefendersReq, clanId);

struct ClanWarDestroyDefendersRes {
  bool result = false;
};
QX_JSON(ClanWarDestroyDefendersRes, result);

struct ClanWarGenDataCheatReq : UserRequest {};
QX_USER_REQUEST(ClanWarGenDataCheatReq);

struct ClanWarGenDataCheatRes {
  // Starts as false, like `result` in the other answers here, so a record that was never filled in
  // reads as not done.
  bool result = false;
};
QX_JSON(ClanWarGenDataCheatRes, result);

}  // namespace qx
