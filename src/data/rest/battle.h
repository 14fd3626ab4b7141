// What the battle records of every mode have in common. Each mode lists these members in its own
// key order.
#pragma once

#include "data/player/tower_info.h"
#include "data/player/user_statistic.h"
#include "data/rest/battle_pass.h"
#include "data/rest/clan_emblem.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// One player of a battle.
struct BattleUserInfo {
  String name;
  String userId;
  Ref<ClanShortInfo> clan;
  String version;
  List<Ref<TowerInfo>> towers;
  float critDamage = 0;
  std::int32_t level = 0;
  std::int32_t rank = 0;
  std::int32_t points = 0;  // rank points
  float winRate = 0;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
  std::int32_t league = 0;
  std::int32_t leaguePoints = 0;
};

struct BattleStartRes {
  String battleId;
};
QX_JSON(BattleStartRes, battleId);

struct BattleEndReq : UserRequest {
  String battleId;
  List<Ref<BossKills>> bossKills;
  String key;
  String version;
  List<Ref<UserStatistic>> userStatistics;
  List<Ref<UserBuffs>> userBuffs;
};

// A result describes the battle, not the asker: it is the same for both players and for the clan
// members who open it from the chat.
struct BattleResult {
  std::int32_t libBattleId = 0;
  String battleId;
  List<Ref<BattlePassChange>> battlePassChanges;
  List<Ref<UserStatistic>> userStatistics;
  List<Ref<UserBuffs>> userBuffs;
};

}  // namespace qx
