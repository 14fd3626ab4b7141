/*
 * Turns numbers, fractions and durations into the short texts that screens show. Unit names come
 * from the localization, while the digits and separators are fixed here. The functions keep no
 * state, and the percentage ones build on one conversion from a fraction.
 */
#include "ui/framework/format_utils.h"

#include <algorithm>
#include <cmath>

#include "data/battle/lib_stat.h"
#include "engine/math/scalar.h"
#include "ui/framework/localization_text.h"

namespace qx::FormatUtils {
namespace {

constexpr float kThousand = 1e3f;
constexpr float kMillion = 1e6f;
constexpr float kPercent = 100;
constexpr int kWeekDays = 7;
constexpr int kSecondsPerMinute = 60;

std::string ThreeDigits(float value) {
  if (value < 100) {
    // Keeps three digits in view: 1.234 gives "1.23", 12.34 gives "12.3" and 123.4 gives "123".
    return FormatNumber(value, value < 10 ? "0.00" : "0.0");
  }
  return FormatNumber(Round(value), "0");
}

std::string TwoUnits(int large, std::string_view largeUnit, int small, std::string_view smallUnit) {
  return Format("{0}{1} {2}{3}", large, Localize(largeUnit), small, Localize(smallUnit));
}

}  // namespace

std::string FormatValue(float val, StatViewType view) {
  switch (view) {
    case StatViewType::NUMBER:
      return Format("{0:0.##}", val);
    case StatViewType::PERCENT:
      // The value is a fraction here, so 0.25 gives "25%"; the other views print it as it is.
      return Format("{0:0.##}%", Percentage(val));
    case StatViewType::SECONDS:
      return Format("{0:0.##} {1}", val, Localize("str_sec"));
  }
  // Reached only by a value outside the enum's three cases.
  return {};
}

float Percentage(float fraction) {
  return fraction * kPercent;
}

int WholePercent(float fraction) {
  return RoundToInt(Percentage(fraction));
}

std::string Percent(float fraction) {
  return Format("{0}%", Percentage(fraction));
}

std::string RoundedPercent(float fraction) {
  return std::to_string(WholePercent(fraction)) + "%";
}

std::string ShortNumber(float val) {
  // A remainder of 12.1 shows as "13". Negative numbers of any size also end here, without a
  // suffix.
  if (val < kThousand) {
    return std::to_string(CeilToInt(val));
  }
  // 1500 gives "1.50 K" and 2500000 gives "2.50 M".
  return val < kMillion ? ThreeDigits(val / kThousand) + " K" : ThreeDigits(val / kMillion) + " M";
}

std::string Countdown(TimeSpan left) {
  // The first unit that reaches one decides the pair, so 26 hours give "1d 2h". Under a minute the
  // minutes stay, as in "0m 7s".
  if (left.days() >= 1) {
    return TwoUnits(left.days(), "str_days_short", left.hours(), "str_hours_short");
  }
  if (left.hours() >= 1) {
    return TwoUnits(left.hours(), "str_hours_short", left.minutes(), "str_minutes_short");
  }
  return TwoUnits(left.minutes(), "str_minutes_short", left.seconds(), "str_seconds_short");
}

std::string Ago(TimeSpan age) {
  // Ages from a week on all read the same: ten days still give "7d" after the word for more.
  if (age.days() >= kWeekDays) {
    return Format("{0} {1}{2}", Localize("str_more"), kWeekDays, Localize("str_days_short"));
  }
  if (age.days() >= 1) {
    return Format("{0}{1}", age.days(), Localize("str_days_short"));
  }
  if (age.hours() >= 1) {
    return Format("{0}{1}", age.hours(), Localize("str_hours_short"));
  }
  // An age slightly below zero, from a time just ahead of the clock, shows as 0 minutes.
  return Format("{0}{1}", std::max(0, age.minutes()), Localize("str_minutes_short"));
}

std::string Elapsed(int seconds) {
  // There is no hours part, so 3700 seconds give "61:40".
  return Format("{0:00}:{1:00}", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

std::string MinutesLeft(float seconds) {
  // Fractions of a second are dropped: 65.9 gives "1:05".
  const auto minutes = static_cast<int>(std::floor(seconds / kSecondsPerMinute));
  return Format("{0}:{1:00}", minutes, static_cast<int>(seconds) % kSecondsPerMinute);
}

std::string ClockTime(DateTime time) {
  return Format("{0:00}:{1:00}", time.hour(), time.minute());
}

std::string DayMonth(DateTime date) {
  return Format("{0:00}.{1:00}", date.day(), date.month());
}

std::string DayMonthYear(DateTime date) {
  return Format("{0:00}.{1:00}.{2:00}", date.day(), date.month(), date.year());
}

}  // namespace qx::FormatUtils
