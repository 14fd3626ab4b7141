/*
 * Finds the running holiday by comparing the next start and next end of each calendar entry, both
 * taken from the player's local time.
 */
#include "local_server/rules/holiday.h"

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "engine/time/cron.h"

namespace qx::local::Holiday {

HolidayType Running(const Call& call, const Account& account) {
  const DateTime now = DateTime::FromUnixMilliseconds(call.now).AddHours(account.info->offset);
  HolidayType running = HolidayType::NONE;
  for (const Ref<LibHoliday>& holiday : call.library.globals->holidays) {
    const std::optional<Cron> start = Cron::Parse(holiday->start);
    const std::optional<Cron> end = Cron::Parse(holiday->end);
    // An entry with a schedule that cannot be parsed is passed over, and the others still count.
    if (!start || !end) {
      continue;
    }
    const std::optional<DateTime> nextStart = start->NextAfter(now);
    const std::optional<DateTime> nextEnd = end->NextAfter(now);
    // With a start on 1 December and an end on 10 December, on the 5th the next end is days away
    // and the next start a year away, so it runs; on 20 November the start comes first.
    if (nextStart && nextEnd && *nextEnd < *nextStart) {
      running = holiday->type;
    }
  }
  return running;
}

bool DoublesCrystals(HolidayType holiday) {
  return holiday == HolidayType::VALENTINE || holiday == HolidayType::CRYSTAL_MADNESS;
}

}  // namespace qx::local::Holiday
