// The pieces of a player's state that the server keeps. The profile load brings them all; other
// answers carry the ones that they changed.
#pragma once

#include "engine/serial/record.h"

namespace qx {

// When each part of the daily state is next renewed.
struct RefreshData {
  std::int64_t dayRefresh = 0;
  std::int64_t shopRefresh = 0;
  std::int64_t clanShopRefresh = 0;
  std::int64_t battlePassQuestsRefresh = 0;
};
QX_JSON(RefreshData, dayRefresh, shopRefresh, clanShopRefresh, battlePassQuestsRefresh);

struct SaveUserInfo {
  String userId;
  std::int32_t offset = 0;
  std::int32_t avatar = 0;
  std::int32_t avatarFrame = 0;
  std::int32_t flag = 0;
};
QX_JSON(SaveUserInfo, userId, offset, avatar, avatarFrame, flag);

struct SaveCurrency {
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
  std::int32_t gear = 0;
};
QX_JSON(SaveCurrency, gold, crystal, gear);

struct SaveTower {
  std::int32_t id = 0;
  std::int32_t level = 0;
  std::int32_t pieces = 0;
};
QX_JSON(SaveTower, id, level, pieces);

struct SaveDefender {
  std::int32_t id = 0;
  std::int32_t level = 0;
  std::int32_t pieces = 0;
};
QX_JSON(SaveDefender, id, level, pieces);

struct SavePvp {
  std::int32_t rank = 0;
  std::int32_t points = 0;
  std::int32_t bestRank = 0;
  std::int32_t bestPoints = 0;
  std::int32_t streak = 0;
  std::int32_t wins = 0;
  std::int32_t defeats = 0;
  bool fire = false;
  List<std::int32_t> rewards;  // steps of the rank track taken on the free line
  List<std::int32_t> rewardsPayed;
  std::int32_t bpPointsTake = 0;  // battle-pass points drawn from the storage
  std::int32_t pass = 0;          // passes bought
};
QX_JSON(SavePvp, rank, points, bestRank, bestPoints, streak, wins, defeats, fire, rewards,
        rewardsPayed, bpPointsTake, pass);

struct SaveCoop {
  std::int32_t battleCount = 0;
  std::int32_t keys = 0;
  std::int32_t keysTake = 0;  // keys drawn from the storage
  std::int32_t bestWave = 0;
  bool fire = false;
};
QX_JSON(SaveCoop, battleCount, keys, keysTake, bestWave, fire);

struct SaveBattlePass {
  bool active = false;
  bool plus = false;
  std::int32_t level = 0;
  std::int32_t points = 0;
  std::int32_t chestLimit = 0;  // infinity chests taken
  std::int32_t season = 0;
  std::int64_t endDate = 0;
  List<std::int32_t> rewardsFree;
  List<std::int32_t> rewardsPayed;
};
QX_JSON(SaveBattlePass, active, plus, level, points, chestLimit, season, endDate, rewardsFree,
        rewardsPayed);

struct SaveAvatars {
  List<std::int32_t> unlocked;
  List<std::int32_t> news;  // owned but not yet seen
};
QX_JSON(SaveAvatars, unlocked, news);

struct SaveAvatarFrames {
  List<std::int32_t> unlocked;
  List<std::int32_t> news;
};
QX_JSON(SaveAvatarFrames, unlocked, news);

struct SaveFlags {
  List<std::int32_t> unlocked;
  List<std::int32_t> news;
};
QX_JSON(SaveFlags, unlocked, news);

struct SaveBoards {
  std::int32_t current = 0;
  List<std::int32_t> unlocked;
};
QX_JSON(SaveBoards, current, unlocked);

struct SaveEmojis {
  List<std::int32_t> current;  // the emoji bar
  List<std::int32_t> unlocked;
  List<std::int32_t> news;
};
QX_JSON(SaveEmojis, current, unlocked, news);

struct SaveDailyRewards {
  List<std::int32_t> taked;
  std::int64_t date = 0;
  std::int64_t takeDate = 0;
};
QX_JSON(SaveDailyRewards, taked, date, takeDate);

struct SaveClanPremium {
  std::int64_t endDate = 0;  // 0 without premium
};
QX_JSON(SaveClanPremium, endDate);

struct SaveShop {
  std::int32_t purchaseCount = 0;
  bool firstBuyBonus = false;
};
QX_JSON(SaveShop, purchaseCount, firstBuyBonus);

struct SaveLeagues {
  std::int32_t league = 0;
  std::int32_t points = 0;
  std::int32_t bestLeague = 0;
  std::int64_t seasonEndDate = 0;
  std::int64_t grandSeasonEndDate = 0;
};
QX_JSON(SaveLeagues, league, points, bestLeague, seasonEndDate, grandSeasonEndDate);

}  // namespace qx
