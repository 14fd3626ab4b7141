// The clan war as far as battles need it: a member who fights in one uses a fuel, and the points of
// the battle go to the member's clan, by the multiplier of the war's day.
#pragma once

#include "local_server/call.h"

namespace qx {
struct LibClanWar;
}

namespace qx::local::ClanWarScore {

// Enrols the player in a war that begins now, with fuel unused.
void Enrol(Call& call, Account& account);

// The points scored, which nobody outside a war scores, the bot included.
int Fight(Call& call, const std::string& userId, int points);

// Of the war day on which `now` falls; 1 when the game data has none for it.
float DayMultiplier(const LibClanWar& war, std::int64_t startDate, std::int64_t now);
int DayIndex(std::int64_t startDate, std::int64_t now);

std::int32_t ClanPoints(Call& call, const std::string& clanId);

}  // namespace qx::local::ClanWarScore
