// Which holiday runs for a player, by the game data's calendar and the player's own clock.
#pragma once

#include "data/meta/lib_holiday.h"
#include "local_server/call.h"

namespace qx::local::Holiday {

// A holiday runs when its next end comes before its next start; of several, the last listed wins.
HolidayType Running(const Call& call, const Account& account);

// The holidays in which crystal packs give twice their crystals.
bool DoublesCrystals(HolidayType holiday);

}  // namespace qx::local::Holiday
