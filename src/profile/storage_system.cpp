#include "profile/storage_system.h"

#include "data/battle/lib_modes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/time_utils.h"

namespace qx {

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

  profile.ReplacePvpStorageDate(freed == taken ? now : periodStart);
  if (freed > 0) {
    // At once, so that the next frame does not free the same points again.
    profile.ReplacePvpBpPointsTake(taken - freed);
    RestOf(_contexts).PvpAddBpPointsTake(
        -freed, [&profile](int total) { profile.ReplacePvpBpPointsTake(total); });
  }
  ProfileExtension::Save(_contexts);
}

}  // namespace qx
