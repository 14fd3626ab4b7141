/*
 * Converts between tick counts, calendar fields and text. Calendar work is left to std::chrono,
 * whose days count from 1970 while ticks count from the year 1, so kUnixEpochDay is added or
 * subtracted at each crossing. Both ToString methods pass their values to FillPattern, and the
 * From and Add methods reach ticks through TimeSpan::Of.
 */
#include "engine/time/date_time.h"

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/base/error.h"

namespace qx {
namespace {

constexpr std::int64_t kUnixEpochDay = 719'162;
constexpr std::int64_t kUnixEpochTicks = kUnixEpochDay * kTicksPerDay;

// Ticks of a DateTime are never negative, so the division rounds down to the day's start; days
// before 1970 come out negative only after the subtraction.
std::chrono::year_month_day CalendarDay(std::int64_t ticks) {
  return std::chrono::sys_days(std::chrono::days(ticks / kTicksPerDay - kUnixEpochDay));
}

// Replaces each run of a field's letter by its value. A backslash keeps the next character as it
// is.
std::string FillPattern(std::string_view pattern,
                        std::initializer_list<std::pair<char, int>> fields) {
  std::string text;
  while (!pattern.empty()) {
    const char letter = pattern.front();
    // A backslash at the very end has nothing to keep and is copied like other text. With 3 days,
    // "d\d" gives "3d".
    if (letter == '\\' && pattern.size() > 1) {
      text += pattern[1];
      pattern.remove_prefix(2);
      continue;
    }
    const std::size_t run = std::min(pattern.find_first_not_of(letter), pattern.size());
    const auto field = std::ranges::find(fields, letter, &std::pair<char, int>::first);
    if (field == fields.end()) {
      text.append(run, letter);
    } else {
      // For 2025, "yy" gives 25 and "yyyy" gives 2025. The run is only a least width, so 123 days
      // under "dd" stay "123".
      const bool shortYear = letter == 'y' && run <= 2;
      text += fmt::format("{:0{}}", shortYear ? field->second % 100 : std::abs(field->second), run);
    }
    pattern.remove_prefix(run);
  }
  return text;
}

}  // namespace

TimeSpan TimeSpan::Of(double count, std::int64_t unit) {
  if (std::isnan(count)) {
    return {};
  }
  // Whole units are multiplied as integers: a double cannot hold every count of ticks.
  const auto limit = static_cast<double>(kMaxTicks / unit + 1);
  double whole = 0;
  const double fraction = std::modf(std::clamp(count, -limit, limit), &whole);
  // For 1.5 seconds this is 1 * 10,000,000 + 5,000,000 ticks. modf gives both parts the sign of
  // the count, so negative counts add up as well.
  return TimeSpan(static_cast<std::int64_t>(whole) * unit + std::llround(fraction * unit));
}

std::string TimeSpan::ToString(std::string_view pattern) const {
  return FillPattern(pattern, {{'d', days()}, {'h', hours()}, {'m', minutes()}, {'s', seconds()}});
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto calendarDay = std::chrono::year(year) / month / day;
  // The year is tested separately because chrono also accepts years such as 0 and 10000. The time
  // of day is not checked: it is added as spans, so hour 24 gives the next midnight.
  Check(year >= 1 && year <= 9999 && calendarDay.ok(), "No such day: {}-{}-{}", year, month, day);
  const auto days = std::chrono::sys_days(calendarDay).time_since_epoch().count() + kUnixEpochDay;
  *this = DateTime(days * kTicksPerDay).AddHours(hour).AddMinutes(minute).AddSeconds(second);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
  // The double is exact here, as every millisecond count up to the year 9999 lies far below 2^53;
  // larger ones saturate.
  return DateTime(kUnixEpochTicks) + TimeSpan::FromMilliseconds(static_cast<double>(milliseconds));
}

std::int64_t DateTime::ToUnixMilliseconds() const {
  // Rounds toward 1970, so an earlier date with a part of a millisecond comes out slightly later.
  return (_ticks - kUnixEpochTicks) / kTicksPerMillisecond;
}

int DateTime::year() const {
  return static_cast<int>(CalendarDay(_ticks).year());
}

int DateTime::month() const {
  return static_cast<unsigned>(CalendarDay(_ticks).month());
}

int DateTime::day() const {
  return static_cast<unsigned>(CalendarDay(_ticks).day());
}

std::string DateTime::ToString(std::string_view pattern) const {
  return FillPattern(pattern, {{'y', year()},
                               {'M', month()},
                               {'d', day()},
                               {'H', hour()},
                               {'m', minute()},
                               {'s', second()}});
}

}  // namespace qx
