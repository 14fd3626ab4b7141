/*
 * Changes the caller's counts and dates in place and keeps no state; both refills share one
 * calculation, which hands out whole periods only.
 */
#include "local_server/rules/points_storage.h"

#include <algorithm>

#include "engine/time/date_time.h"

namespace qx::local::PointsStorage {
namespace {}  // namespace

int Draw(std::int32_t& taken, int capacity, int wanted) {
  const int drawn = std::max(std::min(wanted, capacity - taken), 0);
  taken += drawn;
  return drawn;
}

std::int32_t Change(std::int32_t taken, int capacity, int change) {
  const std::int64_t changed = std::int64_t{taken} + change;
  // A count already above the capacity may stay but not grow: 12 taken of 10, raised by 3, stays
  // 12.
  const std::int64_t most = change > 0 ? std::max(capacity, taken) : taken;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(changed, 0, std::max<std::int64_t>(most, 0)));
}

int RefillDue(std::int32_t& taken, std::int64_t& since, std::int64_t now, Refill refill) {
  return RefillAsked(taken, since, now, refill, taken);
}

int RefillAsked(std::int32_t& taken, std::int64_t& since, std::int64_t now, Refill refill,
                std::int64_t asked) {
  if (taken < 1 || refill.hours <= 0 || asked < 1) {
    return 0;
  }
  const std::int64_t period = refill.hours * kMillisecondsPerHour;
  const std::int64_t count = std::max(refill.count, 0);
  // A period that ends exactly now has not passed yet.
  const std::int64_t passed = now > since ? (now - since - 1) / period : 0;
  // At 3 per period, 4 asked use up two periods, and the rest of the second is forgone. A count of
  // 0 gives less than asked, so the division below is never reached.
  const int given = static_cast<int>(std::min({passed * count, std::int64_t{taken}, asked}));
  // All the periods that have passed, unless fewer give what is asked.
  const std::int64_t used = given < asked ? passed : (given + count - 1) / count;
  taken -= given;
  since = taken == 0 ? now : since + used * period;
  return given;
}

}  // namespace qx::local::PointsStorage
