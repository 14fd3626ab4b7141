// How league battles move a player through the leagues. A win adds the league's `winPoints`, and a
// full bar moves the player up into the next league with what is left over. A defeat takes the
// league's `loosePoints`; below 0 the player moves down into the previous league, whose bar the
// remainder then shortens, unless the league is `fix`, which nobody drops out of.
#pragma once

#include "data/rest/player_state.h"

namespace qx {
struct LibraryData;
}

namespace qx::local::LeagueStanding {

// Each gives the change of the player's points, which a move between leagues hides.
int Win(const LibraryData& library, SaveLeagues& standing);
int Lose(const LibraryData& library, SaveLeagues& standing);

}  // namespace qx::local::LeagueStanding
