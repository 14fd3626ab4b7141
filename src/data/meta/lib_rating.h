// The leaderboards: where each is shown, when it starts anew and what its places earn.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

enum class RatingType : std::int32_t { RANK_POINTS = 0, WINS = 1 };
QX_ENUM(RatingType, RANK_POINTS, WINS);

enum class RatingResetType : std::int32_t { TOTAL = 0, PERIOD = 1 };
QX_ENUM(RatingResetType, TOTAL, PERIOD);

enum class RatingGroup : std::int32_t { GLOBAL = 0, GROWTH = 1, WINS = 2 };
QX_ENUM(RatingGroup, GLOBAL, GROWTH, WINS);

enum class RatingRefresh : std::int32_t { DAY = 0, WEEK = 1, MONTH = 2 };
QX_ENUM(RatingRefresh, DAY, WEEK, MONTH);

struct LibRatingReward {
  std::int32_t place = 0;  // the last of a band that begins after the previous reward's
  Ref<LibCurrency> reward;
};
QX_JSON(LibRatingReward, place, reward);

struct LibRating {
  std::int32_t id = 0;
  String name;
  RatingType type{};
  RatingResetType resetType{};
  RatingGroup group{};
  RatingRefresh refresh{};
  std::int32_t viewCount = 0;
  String periodCron;
  String updateCron;
  List<Ref<LibRatingReward>> rewards;  // by ascending place
  std::int32_t icon = 0;
  std::int32_t title = 0;
};
QX_JSON(LibRating, id, name, type, resetType, group, refresh, viewCount, periodCron, updateCron,
        rewards, icon, title);

}  // namespace qx
