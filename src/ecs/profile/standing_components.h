// The profile's standing in PvP, co-op, the leagues and the battle pass. A `Prev` component is what
// a screen last showed, so that it can animate from there; it is never saved.
#pragma once

#include "engine/base/types.h"
#include "engine/time/date_time.h"

namespace qx {

enum class MenuBattleType : std::int32_t;

struct MenuBattleTypeComponent {
  MenuBattleType value{};
};

// From 1.
struct RankComponent {
  int value = 0;
};

struct RankPointsComponent {
  int value = 0;
};

struct PvpBestRankComponent {
  int value = 0;
};

struct PvpBestRankPointsComponent {
  int value = 0;
};

struct PvpWinsComponent {
  int value = 0;
};

struct PvpDefeatsComponent {
  int value = 0;
};

struct PvpWinStreakComponent {
  int value = 0;
};

// The last two user ids, oldest first. Matchmaking avoids them.
struct PvpLastOpponentsComponent {
  List<String> value;
};

// The highest rank shown so far.
struct PvpPrevRankValue {
  int value = 0;
};
using PvpPrevRankValueComponent = PvpPrevRankValue;

struct PvpPrevRankPointsValue {
  int value = 0;
};
using PvpPrevRankPointsValueComponent = PvpPrevRankPointsValue;

// The steps of the rank track taken on each line.
struct PvpRewardsComponent {
  List<int> normal;
  List<int> payed;
};

// Passes bought.
struct PvpPassComponent {
  int value = 0;
};

// Battle-pass points drawn from the storage; 0 when it is full.
struct PvpBpPointsTakeComponent {
  int value = 0;
};

struct PvpPrevBpPointsComponent {
  int value = 0;
};

// The start of the storage's running refill period.
struct PvpStorageDateComponent {
  DateTime value;
};

struct PvpFireBoostComponent {
  bool value = false;
};

// Videos watched today for the boost.
struct PvpFireUseComponent {
  int value = 0;
};

// Defeats since the last support chest.
struct PvpSupportChestComponent {
  int value = 0;
};

struct CoopBestWaveComponent {
  int value = 0;
};

struct CoopKeysComponent {
  int value = 0;
};

// Keys drawn from the storage; 0 when it is full.
struct CoopKeysTakeComponent {
  int value = 0;
};

struct CoopPrevKeysComponent {
  int value = 0;
};

// The start of the storage's running refill period.
struct CoopStorageDateComponent {
  DateTime value;
};

struct CoopFireBoostComponent {
  bool value = false;
};

// Videos watched today for the boost.
struct CoopFireUseComponent {
  int value = 0;
};

// The last two partners' user ids, oldest first.
struct CoopLastOpponentsComponent {
  List<String> value;
};

// From 1; the id of a `LibLeague`.
struct LeagueComponent {
  int value = 0;
};

struct LeaguePointsComponent {
  int value = 0;
};

struct LeagueBestComponent {
  int value = 0;
};

struct LeaguePrevComponent {
  int value = 0;
};

struct LeaguePointsPrevComponent {
  int value = 0;
};

struct LeagueBestPrevComponent {
  int value = 0;
};

struct LeaguesSeasonEndDateComponent {
  DateTime value;
};

struct LeaguesGrandSeasonEndDateComponent {
  DateTime value;
};

struct BattlePassSeasonComponent {
  int value = 0;
};

// The pass is bought, in either edition.
struct BattlePassActiveComponent {
  bool value = false;
};

struct BattlePassPlusComponent {
  bool value = false;
};

// Levels reached: the rewards at lower positions can be taken.
struct BattlePassLevelComponent {
  int value = 0;
};

// Towards the next level or, after the last, the next infinity chest.
struct BattlePassPointsComponent {
  int value = 0;
};

// Infinity chests taken.
struct BattlePassChestLimitComponent {
  int value = 0;
};

// The levels taken on each track.
struct BattlePassRewardsComponent {
  List<int> free;
  List<int> payed;
};

struct BattlePassEndDateComponent {
  DateTime value;
};

struct BattlePassQuestsRefreshDateComponent {
  DateTime value;
};

}  // namespace qx
