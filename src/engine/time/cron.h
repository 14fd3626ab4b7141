// Five-field cron expressions: minute, hour, day of month, month, day of week.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/time/date_time.h"

namespace qx {

class Cron {
 public:
  // A field is a comma-separated list of `*`, `5`, `1-5` or `FRI-MON`, each with an optional `/2`.
  // Sunday is 0 or 7. A moment must match all five fields. None for any other text.
  static std::optional<Cron> Parse(std::string_view expression);

  // The first occurrence strictly after `time`. None when there is no further one.
  std::optional<DateTime> NextAfter(DateTime time) const;

 private:
  Cron() = default;
  bool Matches(DateTime day) const;

  // One bit for each allowed value.
  std::uint64_t _minutes = 0;
  std::uint64_t _hours = 0;
  std::uint64_t _days = 0;
  std::uint64_t _months = 0;
  std::uint64_t _weekdays = 0;
};

}  // namespace qx
