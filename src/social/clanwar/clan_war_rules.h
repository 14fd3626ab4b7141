// The arithmetic of the clan-war screens: fuel, the stage's bar and checkpoints, the day's bonus,
// the participants, the join cooldown and the rewards of a war that has ended.
#pragma once

#include "data/meta/lib_clan_war.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_war_info.h"
#include "engine/time/date_time.h"

namespace qx {

struct Contexts;
struct LibClan;

namespace ClanWarRules {

// `maxFuel`, and `premiumFuel` more with the clan premium, less what the player has used; never
// below 0.
int FuelLeft(const LibClan& clan, bool premium, int used);
// The player's record in the own clan of the war, or null.
Ref<ClanWarUserInfo> OwnUser(const ClanWarInfo& war, std::string_view clanId,
                             std::string_view userId);
// Of the player, from the profile; 0 without a war.
int FuelLeft(const Contexts& contexts);

// (multiplier - 1) x 100 of the war day, to the nearest whole number, halves to even; 0 for a day
// that the game data lacks.
int DayBonusPercent(const LibClanWar& war, int dayIndex);

// The points and the checkpoints of the stage: the first and every other.
int StagePoints(const LibClanWar& war, int stage);
const List<Ref<LibClanWarCheckpoint>>& Checkpoints(const LibClanWar& war, int stage);
bool IsReached(const LibClanWarCheckpoint& checkpoint, int points, int maxPoints);
int CheckpointLabel(const LibClanWarCheckpoint& checkpoint, int maxPoints);

// Members of `fromRank` or more who joined at least `joinCooldownMinutes` before `now` (server
// milliseconds).
int Participants(const LibClanWar& war, const List<Ref<ClanMember>>& members, std::int64_t now);
// Until then the player may not duel, besiege, repair or place defenders; before it, nothing waits.
DateTime JoinCooldownEnd(const LibClanWar& war, DateTime joinDate);
int JoinCooldownHours(const LibClanWar& war);

// The place reward of a clan that finished the previous war, and the checkpoints of its stage that
// it passed, equal chests once with their counts summed. Stages other than 1 and 2 have none.
List<Ref<LibCurrency>> PrevWarRewards(const LibClanWar& war, int stage,
                                      const ClanWarPrevClanInfo& clan);
// "str_you_earned_place", "str_you_earned_checkpoints" or "str_you_earned_nothing".
std::string_view PrevWarText(const ClanWarPrevClanInfo& clan, bool anyCheckpoint);

}  // namespace ClanWarRules
}  // namespace qx
