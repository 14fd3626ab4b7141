#include "profile/storage_system.h"

#include <algorithm>

#include "data/battle/lib_modes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

// As often as the server tells the client its time, for a minute; then a minute later, and each
// time after that twice as long, up to a period.
constexpr double kAskAgainSeconds = 10;
constexpr int kQuickAnswers = 6;
constexpr double kSlowAskSeconds = 60;

double AskAgainAfter(int earlyAnswers, double periodSeconds) {
  if (earlyAnswers < kQuickAnswers) {
    return kAskAgainSeconds;
  }
  const int doublings = std::min(earlyAnswers - kQuickAnswers, 20);
  return std::min(kSlowAskSeconds * static_cast<double>(1 << doublings),
                  std::max(periodSeconds, kSlowAskSeconds));
}

}  // namespace

void StorageSystem::Execute() {
  ProfileContext& profile = _contexts.profile;
  if (!ProfileExtension::IsLoaded(profile) || profile.pvpBpPointsTake().value < 1) {
    return;
  }
  const LibPvP& pvp = *LibraryOf(_contexts).pvp;
  if (pvp.restoreHours <= 0 && pvp.restoreCount <= 0) {
    return;
  }

  const int taken = profile.pvpBpPointsTake().value;
  const DateTime now = TimeUtils::ServerNow();
  DateTime periodStart = profile.pvpStorageDate().value;
  int freed = 0;
  bool changed = false;
  while (freed < taken && periodStart.AddHours(pvp.restoreHours) < now) {
    freed = std::min(taken, freed + pvp.restoreCount);
    periodStart = periodStart.AddHours(pvp.restoreHours);
    changed = true;
  }
  if (!changed) {
    return;
  }

  const DateTime start = profile.pvpStorageDate().value;
  profile.ReplacePvpStorageDate(freed == taken ? now : periodStart);
  if (freed > 0) {
    // At once, so that the next frame does not free the same points again.
    profile.ReplacePvpBpPointsTake(taken - freed);
    const int hours = pvp.restoreHours;
    const int count = std::max(pvp.restoreCount, 1);
    RestOf(_contexts).PvpAddBpPointsTake(
        -freed, [&contexts = _contexts, early = _earlyAnswers, start, hours, count, taken,
                 left = taken - freed](int total) {
          ProfileContext& answered = contexts.profile;
          answered.ReplacePvpBpPointsTake(total);
          // The client's copy of the server's time ran ahead of the server's own, whose period
          // has not ended yet: what is still due is asked for again in a moment, not a period on,
          // and less often the longer the server goes on refusing, however far ahead the copy ran.
          // The periods that the server did give back have ended, and the one asked for again
          // begins after them.
          if (total <= left) {
            *early = 0;
            return;
          }
          const int periodsGiven = (std::max(taken - total, 0) + count - 1) / count;
          const double askAgain = AskAgainAfter(*early, hours * 3600.0);
          DateTime next = start.AddHours(periodsGiven * hours).AddSeconds(askAgain);
          // A period that began long before the server's own (the client's date of it lags the
          // server's) would have the next ask go out at once, over and over, until the waits
          // had grown to a whole period: the moment counts from now instead.
          const DateTime answeredAt = TimeUtils::ServerNow();
          if (next.AddHours(hours) <= answeredAt) {
            next = answeredAt.AddHours(-hours).AddSeconds(askAgain);
          }
          answered.ReplacePvpStorageDate(next);
          ++*early;
          ProfileExtension::Save(contexts);
        });
  }
  ProfileExtension::Save(_contexts);
}

}  // namespace qx
