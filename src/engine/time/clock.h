// The wall clock and the time zone. Whoever needs the date is handed a `Clock`, so that tests and
// journeys can run on a manual one. Every clock may be read from any thread.
#pragma once

#include <atomic>

#include "engine/time/date_time.h"

namespace qx {

class Clock {
 public:
  virtual ~Clock() = default;

  virtual DateTime UtcNow() const = 0;
  // How far local time is ahead of UTC at that moment.
  virtual TimeSpan UtcOffset(DateTime utc) const = 0;
  // The same without summer time.
  virtual TimeSpan StandardUtcOffset() const = 0;

  // The local date and time.
  DateTime Now() const { return ToLocal(UtcNow()); }
  std::int64_t UnixMilliseconds() const { return UtcNow().ToUnixMilliseconds(); }

  DateTime ToLocal(DateTime utc) const { return utc + UtcOffset(utc); }
  // The hour that repeats when summer time ends has two answers; this gives one of them.
  DateTime ToUtc(DateTime local) const { return local - UtcOffset(local - UtcOffset(local)); }
};

class SystemClock final : public Clock {
 public:
  DateTime UtcNow() const override;
  TimeSpan UtcOffset(DateTime utc) const override;
  TimeSpan StandardUtcOffset() const override;
};

// Stands still until it is moved, in a zone without summer time.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime utc = DateTime(2025, 6, 2, 12), TimeSpan utcOffset = {})
      : _ticks(utc.ticks()), _utcOffset(utcOffset) {}

  void Set(DateTime utc) { _ticks = utc.ticks(); }
  void Advance(TimeSpan span) { _ticks += span.ticks(); }

  DateTime UtcNow() const override { return DateTime(_ticks); }
  TimeSpan UtcOffset(DateTime) const override { return _utcOffset; }
  TimeSpan StandardUtcOffset() const override { return _utcOffset; }

 private:
  std::atomic<std::int64_t> _ticks;
  const TimeSpan _utcOffset;
};

// Real seconds since some moment in the past, for measuring. Never runs backward.
double MonotonicSeconds();

}  // namespace qx
