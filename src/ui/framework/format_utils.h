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

}  // namespace FormatUtils
}  // namespace qx
