/*
 * Turns each of the five fields into a bit set and finds the next occurrence by testing those
 * bits. Parse hands every field to ParseField, which cuts it at commas and merges the bits that
 * ParseItem returns. NextAfter then walks day by day with Matches and searches the minutes only of
 * days that fit.
 */
#include "engine/time/cron.h"

#include "engine/text/text.h"

namespace qx {
namespace {

struct Field {
  int first;
  int last;
  // After how many values the field repeats.
  int period;
  // In order from `first`, so that a name's position gives its value: MAR is 1 + 2 = 3.
  std::string_view names;
};

constexpr Field kMinute{0, 59, 60};
constexpr Field kHour{0, 23, 24};
constexpr Field kDay{1, 31, 31};
constexpr Field kMonth{1, 12, 12, "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC"};
// 7 may be written but wraps to bit 0, since the period is 7.
constexpr Field kWeekday{0, 7, 7, "SUN MON TUE WED THU FRI SAT"};

constexpr int kMinutesPerDay = 24 * 60;
// 29 February on a given weekday, the rarest day there is, returns within 40 years.
constexpr int kSearchDays = 41 * 366;

bool Has(std::uint64_t values, int value) {
  return values >> value & 1;
}

std::optional<int> ParseValue(std::string_view text, const Field& field) {
  const auto names = Text::Words(field.names);
  const auto name = std::ranges::find(names, Text::ToUpper(text));
  if (name != names.end()) {
    return field.first + static_cast<int>(name - names.begin());
  }
  const auto value = Text::ParseInt(text);
  // An empty optional compares less than any number, so text that is no number fails the first
  // test.
  return value >= field.first && value <= field.last ? value : std::nullopt;
}

// 0 when the item is not valid.
std::uint64_t ParseItem(std::string_view item, const Field& field) {
  const auto parts = Text::Split(item, '/');
  const auto bounds = Text::Split(parts.front(), '-');
  const bool any = parts.front() == "*" || parts.front() == "?";
  const bool stepped = parts.size() == 2;
  const auto step = stepped ? Text::ParseInt(parts.back()) : 1;
  const auto from = any ? field.first : ParseValue(bounds.front(), field);
  // A single value with a step runs to the end of the field: minute "5/15" gives 5, 20, 35 and 50.
  const bool open = any || (stepped && bounds.size() == 1);
  const auto to = open ? field.last : ParseValue(bounds.back(), field);
  // `step < 1` also holds for a step that failed to parse.
  if (parts.size() > 2 || bounds.size() > 2 || !from || !to || step < 1 || step > field.last) {
    return 0;
  }
  std::uint64_t values = 0;
  // A range that runs backward continues into the next period: FRI-MON is 5 to 1 + 7 = 8, and the
  // remainder below turns 5, 6, 7, 8 into 5, 6, 0, 1.
  const int last = *to < *from ? *to + field.period : *to;
  for (int value = *from; value <= last; value += *step) {
    values |= std::uint64_t{1} << (field.first + (value - field.first) % field.period);
  }
  return values;
}

bool ParseField(std::string_view text, const Field& field, std::uint64_t& values) {
  for (const auto& item : Text::Split(text, ',')) {
    const std::uint64_t allowed = ParseItem(item, field);
    // A valid item sets at least one bit, so 0 can only mean failure. An empty item, as in "1,,2",
    // ends here too.
    if (allowed == 0) {
      return false;
    }
    values |= allowed;
  }
  return true;
}

}  // namespace

std::optional<Cron> Cron::Parse(std::string_view expression) {
  const auto fields = Text::Words(expression);
  Cron cron;
  const bool valid = fields.size() == 5 && ParseField(fields[0], kMinute, cron._minutes) &&
                     ParseField(fields[1], kHour, cron._hours) &&
                     ParseField(fields[2], kDay, cron._days) &&
                     ParseField(fields[3], kMonth, cron._months) &&
                     ParseField(fields[4], kWeekday, cron._weekdays);
  return valid ? std::optional(cron) : std::nullopt;
}

bool Cron::Matches(DateTime day) const {
  return Has(_weekdays, day.dayOfWeek()) && Has(_months, day.month()) && Has(_days, day.day());
}

std::optional<DateTime> Cron::NextAfter(DateTime time) const {
  // Must be a midnight: AddDays saturates at the last tick, and with that tick as the bound the
  // loop would never end. The limit also stops the search for days such as 30 February.
  const DateTime lastDay = std::min(time.AddDays(kSearchDays), DateTime(kMaxTicks).date());
  for (DateTime day = time.date(); day <= lastDay; day = day.AddDays(1)) {
    if (!Matches(day)) {
      continue;
    }
    for (int minute = 0; minute < kMinutesPerDay; ++minute) {
      // The comparison with `time` matters on the first day only. From 10:30:00 or 10:30:20, an
      // every-minute expression gives 10:31.
      if (Has(_hours, minute / 60) && Has(_minutes, minute % 60) && day.AddMinutes(minute) > time) {
        return day.AddMinutes(minute);
      }
    }
  }
  return std::nullopt;
}

}  // namespace qx
