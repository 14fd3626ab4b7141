// The seasonal leagues mode: its tiers, its matchmaking and its rewards by place.
#pragma once

#include <array>

#include "data/meta/lib_currency.h"

namespace qx {

struct LibLeague {
  std::int32_t id = 0;
  String name;
  std::int32_t points = 0;  // that fill the league's bar
  std::int32_t winPoints = 0;
  std::int32_t loosePoints = 0;
  bool fix = false;  // a player cannot drop out of it
  bool showPoints = false;
  std::int32_t title = 0;
  std::int32_t icon = 0;
  std::int32_t smallIcon = 0;
};
QX_JSON(LibLeague, id, name, points, winPoints, loosePoints, fix, showPoints, title, icon,
        smallIcon);

struct LibLeaguesSeasonReward {
  std::int32_t fromPlace = 0;
  std::int32_t toPlace = 0;  // inclusive
  List<Ref<LibCurrency>> rewards;
};
QX_JSON(LibLeaguesSeasonReward, fromPlace, toPlace, rewards);

// How long one stage of the matchmaking lasts, and how far it looks to either side of the player.
struct LeaguesSearchStage {
  float seconds = 0;
  std::int32_t leagues = 0;
  std::int32_t critPercent = 0;
};

struct LibLeagues {
  std::int32_t unlockRank = 0;
  std::int32_t battleId = 0;
  float botBattleDelay = 0;
  std::int32_t infoId = 0;  // the what's-new pages behind the info button
  std::int32_t questsGroup = 0;
  String seasonCron;
  String grandSeasonCron;
  String leaderboardsUpdateCron;
  float eloDiff = 0;
  float leagueK = 0;
  float mms1s = 0;
  std::int32_t mms1l = 0;
  std::int32_t mms1c = 0;
  float mms2s = 0;
  std::int32_t mms2l = 0;
  std::int32_t mms2c = 0;
  float mms3s = 0;
  std::int32_t mms3l = 0;
  std::int32_t mms3c = 0;
  float mms4s = 0;
  std::int32_t mms4l = 0;
  std::int32_t mms4c = 0;
  float mms5s = 0;
  std::int32_t mms5l = 0;
  std::int32_t mms5c = 0;
  List<Ref<LibLeague>> leagues;
  String seasonMailTitle;
  String seasonMailBody;
  List<Ref<LibLeaguesSeasonReward>> seasonRewards;
  String grandSeasonMailTitle;
  String grandSeasonMailBody;
  List<Ref<LibLeaguesSeasonReward>> grandSeasonRewards;

  std::array<LeaguesSearchStage, 5> SearchStages() const {
    return {{{mms1s, mms1l, mms1c},
             {mms2s, mms2l, mms2c},
             {mms3s, mms3l, mms3c},
             {mms4s, mms4l, mms4c},
             {mms5s, mms5l, mms5c}}};
  }
};
QX_JSON(LibLeagues, unlockRank, battleId, botBattleDelay, infoId, questsGroup, seasonCron,
        grandSeasonCron, leaderboardsUpdateCron, eloDiff, leagueK, mms1s, mms1l, mms1c, mms2s,
        mms2l, mms2c, mms3s, mms3l, mms3c, mms4s, mms4l, mms4c, mms5s, mms5l, mms5c, leagues,
        seasonMailTitle, seasonMailBody, seasonRewards, grandSeasonMailTitle, grandSeasonMailBody,
        grandSeasonRewards);

}  // namespace qx
