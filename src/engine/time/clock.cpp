/*
 * Reads the system's clocks as tick counts: the real-time clock added to the Unix epoch gives the
 * date, the monotonic one gives seconds for measuring.
 */
#include "engine/time/clock.h"

#include <ctime>

namespace qx {
namespace {

TimeSpan ReadClock(clockid_t id) {
  constexpr int kNanosecondsPerTick = 100;
  timespec now{};
  clock_gettime(id, &now);
  return TimeSpan(now.tv_sec * kTicksPerSecond + now.tv_nsec / kNanosecondsPerTick);
}

}  // namespace

DateTime SystemClock::UtcNow() const {
  return DateTime::FromUnixMilliseconds(0) + ReadClock(CLOCK_REALTIME);
}

TimeSpan SystemClock::UtcOffset(DateTime utc) const {
  const std::time_t seconds = utc.ToUnixMilliseconds() / 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  return TimeSpan(local.tm_gmtoff * kTicksPerSecond);
}

TimeSpan SystemClock::StandardUtcOffset() const {
  // On either hemisphere one of these two days lies in winter.
  const int year = UtcNow().year();
  // Summer time moves the offset forward, so the smaller one is standard: of +1 and +2 hours, +1.
  return std::min(UtcOffset(DateTime(year, 1, 1)), UtcOffset(DateTime(year, 7, 1)));
}

double MonotonicSeconds() {
  return ReadClock(CLOCK_MONOTONIC).totalSeconds();
}

}  // namespace qx
