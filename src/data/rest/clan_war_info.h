// The state of a clan war, which the server runs.
#pragma once

#include "data/rest/clan_emblem.h"
#include "engine/serial/record.h"

namespace qx {

enum class ClanWarState : std::int32_t { NONE = 0, WAR = 1, END = 2 };
QX_ENUM(ClanWarState, NONE, WAR, END);

enum class ClanWarDuelState : std::int32_t { CLOSED = 0, OPEN = 1 };
QX_ENUM(ClanWarDuelState, CLOSED, OPEN);

// A defender's place on an airship.
struct ClanWarDefender {
  std::int32_t id = 0;  // 0 for an empty place
  std::int32_t level = 0;
  bool death = false;  // already beaten
};
QX_JSON(ClanWarDefender, id, level, death);

// The places of a member's defence line, each empty or one defender.
constexpr int kClanWarDefenderPlaces = 5;

// The defenders that one member has placed.
struct ClanWarDefenderSetData {
  String userId;
  List<Ref<ClanWarDefender>> defenders;
};
QX_JSON(ClanWarDefenderSetData, userId, defenders);

struct ClanWarBuff {
  std::int32_t id = 0;
  std::int64_t endDate = 0;
};
QX_JSON(ClanWarBuff, id, endDate);

struct ClanWarUserInfo {
  String userId;
  String name;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
  std::int32_t fuel = 0;  // used so far
  List<Ref<ClanWarBuff>> buffs;
};
QX_JSON(ClanWarUserInfo, userId, name, avatar, avatarFrame, flag, fuel, buffs);

// A clan's airship is under attack, destroyed or shielded until the matching date.
struct ClanWarClanInfo {
  String clanId;
  String name;
  Ref<ClanEmblem> emblem;
  std::int32_t points = 0;
  List<Ref<ClanWarUserInfo>> users;
  List<Ref<ClanWarDefenderSetData>> defenders;
  std::int64_t attackedEndDate = 0;
  std::int64_t destroyedEndDate = 0;
  std::int64_t shieldEndDate = 0;
};
QX_JSON(ClanWarClanInfo, clanId, name, emblem, points, users, defenders, attackedEndDate,
        destroyedEndDate, shieldEndDate);

struct ClanWarPrevClanInfo {
  String clanId;
  String name;
  Ref<ClanEmblem> emblem;
  std::int32_t points = 0;
  std::int32_t place = 0;  // from 1
  bool finished = false;   // only then is the place rewarded
};
QX_JSON(ClanWarPrevClanInfo, clanId, name, emblem, points, place, finished);

struct ClanWarPrevInfo {
  std::int32_t warId = 0;  // 0 when there was no war
  std::int32_t stage = 0;
  List<Ref<ClanWarPrevClanInfo>> clans;
};
QX_JSON(ClanWarPrevInfo, warId, stage, clans);

struct ClanWarInfo {
  std::int32_t warId = 0;
  ClanWarState state{};
  std::int32_t stage = 0;
  std::int64_t nextStateDate = 0;
  std::int64_t nextRefreshDate = 0;
  std::int64_t nextStageDate = 0;
  List<Ref<ClanWarClanInfo>> clans;
  List<std::int32_t> duelBattleIds;
  std::int32_t duelBattleIndex = 0;  // the current one of `duelBattleIds`
  std::int32_t dayIndex = 0;
  ClanWarDuelState duelState{};
  std::int64_t nextDuelDate = 0;
  Ref<ClanWarPrevInfo> prevWar;
};
QX_JSON(ClanWarInfo, warId, state, stage, nextStateDate, nextRefreshDate, nextStageDate, clans,
        duelBattleIds, duelBattleIndex, dayIndex, duelState, nextDuelDate, prevWar);

}  // namespace qx
