// The clan war as far as battles need it: a member who fights in one uses a fuel, and the points of
// the battle go to the member's clan, by the multiplier of the war's day.
#pragma once

#include "data/rest/clan_war_info.h"
#include "local_server/call.h"

namespace qx {
struct LibClanWar;
}

namespace qx::local::ClanWarScore {

// Enlists the player in the war of the player's clan, whatever the rank and the join date; a
// clanless player gets a war clan of the player's own, which the clan store does not hold.
void Enrol(Call& call, Account& account);

// Whether the member may fight in the clan's running war now: of the war's rank, past the join
// cooldown, or enlisted.
bool TakesPart(Call& call, const Account& account);

// The points that a duel begun at `startDate` (Unix milliseconds) scores, for a fuel: nobody scores
// outside a war, the bot included, nor without fuel left, nor for a duel begun outside the duel
// hours; one begun within them scores even if it ends after them.
int Fight(Call& call, const std::string& userId, int points, std::int64_t startDate);

// The points of a siege that the attacker's accepted attack allowed: `siegePoints` for each of the
// besieged member's placed defenders that the battle beat, and `siegeBossPoints` when it beat them
// all; an airship whose defenders are all beaten is destroyed. Nothing without such an attack.
int Siege(Call& call, const std::string& attackerId, const std::string& besiegedId,
          const List<Ref<ClanWarDefender>>& beaten);

// Of the war day on which `now` falls; 1 when the game data has none for it.
float DayMultiplier(const LibClanWar& war, std::int64_t startDate, std::int64_t now);
int DayIndex(std::int64_t startDate, std::int64_t now);

}  // namespace qx::local::ClanWarScore
