// Dates and durations as counts of 100-nanosecond ticks. A date is only a clock reading: whether it
// is local or UTC is up to its holder, and `Clock` converts. Both types saturate at their limits,
// so that no number from a save or from the network overflows.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// Unix-millisecond dates, as records and the servers keep them, move in these steps.
inline constexpr std::int64_t kMillisecondsPerSecond = 1000;
inline constexpr std::int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
inline constexpr std::int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
inline constexpr std::int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;
inline constexpr int kMinutesPerHour = 60;
// The last tick of the year 9999.
inline constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks)
      : _ticks(std::clamp(ticks, -kMaxTicks, kMaxTicks)) {}

  static TimeSpan FromMilliseconds(double count) { return Of(count, kTicksPerMillisecond); }
  static TimeSpan FromSeconds(double count) { return Of(count, kTicksPerSecond); }
  static TimeSpan FromMinutes(double count) { return Of(count, kTicksPerMinute); }
  static TimeSpan FromHours(double count) { return Of(count, kTicksPerHour); }
  static TimeSpan FromDays(double count) { return Of(count, kTicksPerDay); }

  constexpr std::int64_t ticks() const { return _ticks; }

  // The parts of "2 days 03:04:05.006". All are negative in a negative span.
  constexpr int days() const { return _ticks / kTicksPerDay; }
  constexpr int hours() const { return _ticks / kTicksPerHour % 24; }
  constexpr int minutes() const { return _ticks / kTicksPerMinute % 60; }
  constexpr int seconds() const { return _ticks / kTicksPerSecond % 60; }
  constexpr int milliseconds() const { return _ticks / kTicksPerMillisecond % 1000; }

  constexpr double totalHours() const { return In(kTicksPerHour); }
  constexpr double totalMinutes() const { return In(kTicksPerMinute); }
  constexpr double totalSeconds() const { return In(kTicksPerSecond); }
  constexpr double totalMilliseconds() const { return In(kTicksPerMillisecond); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
  constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // Runs of d, h, m and s become that part without its sign, padded to the run's length: "mm:ss".
  std::string ToString(std::string_view pattern = "hh:mm:ss") const;

 private:
  static TimeSpan Of(double count, std::int64_t unit);
  constexpr double In(std::int64_t unit) const { return static_cast<double>(_ticks) / unit; }

  std::int64_t _ticks = 0;
};

class DateTime {
 public:
  // The zero date, 0001-01-01 00:00.
  constexpr DateTime() = default;
  constexpr explicit DateTime(std::int64_t ticks)
      : _ticks(std::clamp<std::int64_t>(ticks, 0, kMaxTicks)) {}
  // A day that does not exist is an error.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // Neither applies a time zone.
  static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
  std::int64_t ToUnixMilliseconds() const;

  constexpr std::int64_t ticks() const { return _ticks; }

  int year() const;
  int month() const;
  int day() const;
  // Sunday is 0.
  constexpr int dayOfWeek() const { return (_ticks / kTicksPerDay + 1) % 7; }
  constexpr int hour() const { return timeOfDay().hours(); }
  constexpr int minute() const { return timeOfDay().minutes(); }
  constexpr int second() const { return timeOfDay().seconds(); }
  constexpr int millisecond() const { return timeOfDay().milliseconds(); }

  constexpr TimeSpan timeOfDay() const { return TimeSpan(_ticks % kTicksPerDay); }
  // The midnight that began this day.
  constexpr DateTime date() const { return *this - timeOfDay(); }

  DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
  DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
  DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
  DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

  constexpr DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.ticks()); }
  constexpr DateTime operator-(TimeSpan span) const { return *this + -span; }
  constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(_ticks - o._ticks); }
  constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  constexpr auto operator<=>(const DateTime&) const = default;

  // Runs of y, M, d, H, m and s become that field, padded to the run's length: "dd.MM.yyyy HH:mm".
  // "yy" is the year without its century.
  std::string ToString(std::string_view pattern = "MM/dd/yyyy HH:mm:ss") const;

 private:
  std::int64_t _ticks = 0;
};

}  // namespace qx
