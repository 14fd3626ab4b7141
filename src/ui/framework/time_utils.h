// Between the server's times, which are milliseconds since 1970 in UTC, and the local dates that
// the client keeps and shows.
#pragma once

#include "engine/time/date_time.h"

namespace qx::TimeUtils {

DateTime ToDateTime(std::int64_t time);
std::int64_t ToUnix(DateTime date);

// The server's clock as a local date; the device's, until the push channel is there.
DateTime ServerNow();
// The server's clock as last received, not advanced; the device's, until the push channel is there.
DateTime SyncNow();
// From the server's now to a local date; negative once that has passed. Unlike a difference of
// local dates, it is right across a change of the clocks.
TimeSpan TimeLeft(DateTime date);

}  // namespace qx::TimeUtils
