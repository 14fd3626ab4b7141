#include "local_server/rules/points_storage.h"

#include <algorithm>

namespace qx::local::PointsStorage {
namespace {

constexpr std::int64_t kMillisecondsPerHour = 3'600'000;

}  // namespace

int Draw(std::int32_t& taken, int capacity, int wanted) {
  const int drawn = std::max(std::min(wanted, capacity - taken), 0);
  taken += drawn;
  return drawn;
}

std::int32_t Change(std::int32_t taken, int capacity, int change) {
  const std::int64_t changed = std::int64_t{taken} + change;
  const std::int64_t most = change > 0 ? std::max(capacity, taken) : taken;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(changed, 0, std::max<std::int64_t>(most, 0)));
}

int RefillDue(std::int32_t& taken, std::int64_t& since, std::int64_t now, Refill refill) {
  if (taken < 1 || refill.hours <= 0) {
    return 0;
  }
  const std::int64_t period = refill.hours * kMillisecondsPerHour;
  // A period that ends exactly now has not passed yet.
  const std::int64_t passed = now > since ? (now - since - 1) / period : 0;
  const std::int64_t wanted = passed * std::max(refill.count, 0);
  const int given = static_cast<int>(std::min<std::int64_t>(wanted, taken));
  taken -= given;
  since = taken == 0 ? now : since + passed * period;
  return given;
}

}  // namespace qx::local::PointsStorage
