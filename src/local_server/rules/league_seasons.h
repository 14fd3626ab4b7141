// The leagues' tables and the ends of their seasons. Both tables rank the players who have reached
// the leagues' rank and have won league points, by league and then by points; the grand season
// runs beside the regular one over the same standings. When a season ends for a player, the place
// in its table pays the library's reward for it by mail, and the season's leader, by whoever's
// season ends first, enters the hall of fame with the decks played in it. The standings are read
// from the kept table of `rules/standings.h`.
#pragma once

#include "data/rest/leagues.h"
#include "local_server/call.h"

namespace qx::local::LeagueSeasons {

// The name and looks of a player, as the tables show them.
Ref<LeaguesUserInfo> CardOf(const Account& account);

// In place order, from 1: the places that the seasons pay, and the asker's own below them.
List<Ref<LeaguesUser>> Table(Call& call, const Account& asker);
// Place 0: not in the table.
int PlaceOf(Call& call, const Account& account);

List<Ref<LeaguesHallOfFameUser>> HallOfFame(Call& call);

// A league battle played with these towers, for the hall of fame.
void CountDeck(Account& account, const List<Ref<TowerInfo>>& towers);

// The season, or the grand season, that ended at `endDate`.
void End(Call& call, Account& account, bool grand, std::int64_t endDate);

}  // namespace qx::local::LeagueSeasons
