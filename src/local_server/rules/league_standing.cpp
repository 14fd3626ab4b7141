/*
 * Applies one battle's result to the given standing in place: a win may climb several leagues, a
 * defeat drops one at most.
 */
#include "local_server/rules/league_standing.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"

namespace qx::local::LeagueStanding {
namespace {

// A league that the game data lacks gives and takes nothing, and leads nowhere.
LibLeague LeagueOf(const LibraryData& library, int id) {
  const Ref<LibLeague> league = library.GetLeague(id);
  return league ? *league : LibLeague{.id = id, .fix = true};
}

}  // namespace

int Win(const LibraryData& library, SaveLeagues& standing) {
  const int won = std::max(LeagueOf(library, standing.league).winPoints, 0);
  standing.points += won;
  // The leftover can fill the next bar as well, so this repeats; in the last league points pile up
  // past the bar.
  for (LibLeague league = LeagueOf(library, standing.league);
       league.points > 0 && standing.points >= league.points && library.GetLeague(league.id + 1);
       league = LeagueOf(library, standing.league)) {
    standing.points -= league.points;
    ++standing.league;
  }
  standing.bestLeague = std::max(standing.bestLeague, standing.league);
  return won;
}

int Lose(const LibraryData& library, SaveLeagues& standing) {
  const LibLeague league = LeagueOf(library, standing.league);
  const Ref<LibLeague> below = library.GetLeague(standing.league - 1);
  int lost = std::max(league.loosePoints, 0);
  if (standing.points >= lost) {
    standing.points -= lost;
  } else if (league.fix || !below) {
    // Reports only what was there to take: 5 points against a loss of 20 give -5.
    lost = standing.points;
    standing.points = 0;
  } else {
    standing.league = below->id;
    // With 5 points, a loss of 20 and a lower bar of 100, 85 remain.
    standing.points = std::max(below->points + standing.points - lost, 0);
  }
  return -lost;
}

}  // namespace qx::local::LeagueStanding
