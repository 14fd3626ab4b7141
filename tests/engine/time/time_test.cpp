/*
 * Checks dates, time spans, the system clock's local time and the search for the next cron
 * occurrence. Expected values are fixed dates, so results do not hang on the day of the run; only
 * the check of the current time reads the real one. The clock test changes the time zone of the
 * whole process and clears it again at its end.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/base/error.h"
#include "engine/time/clock.h"
#include "engine/time/cron.h"

namespace qx {
namespace {

TEST(DateTime, CountsTicksFromTheYearOne) {
  EXPECT_EQ(DateTime(2024, 1, 1).ticks(), 0x08dc0a5c9900c000);
  EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
  const auto date = DateTime::FromUnixMilliseconds(1'709'211'909'123);
  EXPECT_EQ(date.ToString("d.MM.yy HH:mm:ss"), "29.02.24 13:05:09");
  EXPECT_EQ(date.dayOfWeek(), 4);
  EXPECT_EQ(date.ToUnixMilliseconds(), 1'709'211'909'123);
  // 15,000 ticks are 1.5 milliseconds, and the result is cut towards zero, giving -1 and not -2.
  EXPECT_EQ((DateTime(1970, 1, 1) - TimeSpan(15'000)).ToUnixMilliseconds(), -1);
  EXPECT_THROW(DateTime(2023, 2, 29), Error);
}

TEST(DateTime, SaturatesAtItsLimits) {
  EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX).ToString(), "12/31/9999 23:59:59");
  EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MIN), DateTime());
  EXPECT_EQ(DateTime(INT64_MAX).AddDays(1e300).ticks(), kMaxTicks);
}

TEST(TimeSpan, SplitsIntoParts) {
  // The span crosses 29 February, which makes it three days and not two.
  const TimeSpan span = DateTime(2024, 3, 2, 3, 4, 5) - DateTime(2024, 2, 28);
  EXPECT_EQ(span.ToString("d\\d hh:mm:ss"), "3d 03:04:05");
  EXPECT_EQ((-span).hours(), -3);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(1.5).totalSeconds(), 90);
}

TEST(Clock, TheSystemClockFollowsSummerTime) {
  // In this notation -1 means one hour ahead of UTC. Summer time runs from the last Sunday of
  // March to the last Sunday of October.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  // The C library takes up the changed variable here.
  tzset();
  const SystemClock clock;
  EXPECT_EQ(clock.StandardUtcOffset(), TimeSpan::FromHours(1));
  EXPECT_EQ(clock.ToLocal(DateTime(2024, 7, 1, 10)), DateTime(2024, 7, 1, 12));
  // Clocks go forward at 01:00 UTC that day, so these two lie on either side of the jump: 01:30
  // and 03:30 local time.
  for (const DateTime utc : {DateTime(2024, 3, 31, 0, 30), DateTime(2024, 3, 31, 1, 30)}) {
    EXPECT_EQ(clock.ToUtc(clock.ToLocal(utc)), utc);
  }
  EXPECT_NEAR(clock.UnixMilliseconds() / 1000, std::time(nullptr), 60);
  unsetenv("TZ");
  tzset();
}

TEST(Cron, FindsTheNextOccurrenceStrictlyAfter) {
  const DateTime thursday(2024, 10, 31);
  // The start is itself a midnight on 31 October, so "0 0 31 10 *" must wait a year. Weekday 7 is
  // Sunday, and SAT-MON runs over the week's end. When both day fields are set both must match,
  // hence Friday 13 December.
  const std::pair<const char*, const char*> cases[] = {
      {"* * * * *", "2024-10-31 00:01"},       {"0 0 31 10 *", "2025-10-31 00:00"},
      {"0 0 2 nov *", "2024-11-02 00:00"},     {"*/20 9-17 * * *", "2024-10-31 09:00"},
      {"5/20,50 0 * * *", "2024-10-31 00:05"}, {"0 12 * * 7", "2024-11-03 12:00"},
      {"0 0 * * SAT-MON", "2024-11-02 00:00"}, {"0 0 13 * FRI", "2024-12-13 00:00"},
      {"0 0 29 2 *", "2028-02-29 00:00"},      {"0 0 30 2 *", "never"}};
  for (const auto& [expression, expected] : cases) {
    const auto next = Cron::Parse(expression).value().NextAfter(thursday);
    EXPECT_EQ(next ? next->ToString("yyyy-MM-dd HH:mm") : "never", expected) << expression;
  }
  // No later moment can be represented, so there is no next occurrence.
  EXPECT_FALSE(Cron::Parse("* * * * *")->NextAfter(DateTime(kMaxTicks)));
}

TEST(Cron, RefusesMalformedExpressions) {
  for (const char* text : {"", "* * * *", "* * * * * *", "60 * * * *", "* * 0 * *", "*/0 * * * *",
                           "1,,2 * * * *", "1-2-3 * * * *", "*/x * * * *", "* * * MON *"}) {
    EXPECT_FALSE(Cron::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace qx
