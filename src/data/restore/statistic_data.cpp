/*
 * Copies one side's battle counters by name into a new shared record; a counter added to both
 * types keeps its default there until it is listed here too.
 */
#include "data/restore/statistic_data.h"

#include "data/player/user_statistic.h"

namespace qx {

Ref<UserStatistic> StatisticData::ToUserStatistic() const {
  return Share(UserStatistic{.build = build,
                             .merge = merge,
                             .damage = damage,
                             .normalKill = normalKill,
                             .specialKill = specialKill,
                             .miniBossKill = miniBossKill,
                             .bossKill = bossKill,
                             .damages = damages});
}

}  // namespace qx
