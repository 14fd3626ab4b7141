// The two daily gifts: the calendar of login rewards, and the bonuses of a random amount that can
// be taken a few times a day.
#pragma once

#include "data/meta/lib_currency.h"

namespace qx {

struct LibDailyBonus {
  std::int32_t minCount = 0;
  std::int32_t maxCount = 0;
  std::uint16_t id = 0;
  List<bool> priceVideo;        // for each take, whether it needs an advertisement
  std::int32_t rewardEase = 0;  // the number of the easing curve that shapes the amount
  Ref<LibCurrency> reward;      // the drawn amount replaces its value
};
QX_JSON(LibDailyBonus, minCount, maxCount, id, priceVideo, rewardEase, reward);

struct LibDailyRewards {
  std::int32_t daysRewards = 0;
  List<Ref<LibCurrency>> rewards;  // from day 1
  List<Ref<LibDailyBonus>> bonuses;
};
QX_JSON(LibDailyRewards, daysRewards, rewards, bonuses);

}  // namespace qx
