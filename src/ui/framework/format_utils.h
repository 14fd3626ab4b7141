// The short texts in which screens show numbers and durations.
#pragma once

#include <cstdint>
#include <string>

#include "engine/time/date_time.h"

namespace qx {

enum class StatViewType : std::int32_t;

namespace FormatUtils {

// "1.5", "25%" or "1.5 sec".
std::string FormatValue(float val, StatViewType view);
// A fraction as a percentage, unrounded: 0.125 gives 12.5. For the arguments of texts.
float Percentage(float fraction);
// A fraction to the nearest whole percent, halves to even: 0.125 gives 12.
int WholePercent(float fraction);
// "12.5%": the percentage with its seven significant digits.
std::string Percent(float fraction);
// "12%": the whole percent.
std::string RoundedPercent(float fraction);
// "999", "1.23 K", "12.3 K", "123 K", "2.50 M". Below a thousand it rounds up.
std::string ShortNumber(float val);
// Its two largest units: "1d 5h", "2h 3m" or "42m 7s".
std::string Countdown(TimeSpan left);
// How long ago, in its largest unit: "5m", "2h", "3d", and past a week "more 7d".
std::string Ago(TimeSpan age);
// A stopwatch: "00:05", "12:30".
std::string Elapsed(int seconds);
// Time left in whole minutes and seconds: "0:05", "12:30".
std::string MinutesLeft(float seconds);
// The time of day: "09:05".
std::string ClockTime(DateTime time);
// The day and month: "29.12".
std::string DayMonth(DateTime date);
// The day, month and year: "29.12.2026".
std::string DayMonthYear(DateTime date);

}  // namespace FormatUtils
}  // namespace qx
