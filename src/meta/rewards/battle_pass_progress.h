// What the battle pass shows of the player's season: the level, the bar, which rewards are taken,
// and what can be taken now. The panel, the popup and the battle tab's badge count alike.
#pragma once

#include "engine/base/ref.h"

namespace qx {

struct Contexts;
struct LibBattlePassSeason;
struct LibCurrency;
class ProfileContext;

// The progress bar: the points against the level's need, or past the last level against an
// infinity chest's price (a full bar for a season without infinity chests).
struct BattlePassBar {
  float current = 0;
  float max = 0;
};

namespace BattlePassProgress {

// The profile's season; absent only when the game data has none.
Ref<LibBattlePassSeason> Season(const Contexts& contexts);
// The same for the screens of the pass, which need one.
const LibBattlePassSeason& RequireSeason(const Contexts& contexts);

// The level that is shown: the one worked on, and the last one once all are reached.
int ShownLevel(int level, const LibBattlePassSeason& season);
BattlePassBar Bar(int level, int points, const LibBattlePassSeason& season);

// Taken on its track, or an item that the player owns already.
bool Taken(const ProfileContext& profile, int index, bool free, const LibCurrency* reward);
// The level rewards below the profile's level that are not taken yet.
int LevelRewards(const ProfileContext& profile, const LibBattlePassSeason& season);
// The infinity chests that the points pay for, within the season's limit. None can be taken below
// the last level, so none are counted there.
int InfinityChests(const ProfileContext& profile, const LibBattlePassSeason& season);
// All that can be taken now.
int Badge(const ProfileContext& profile, const LibBattlePassSeason& season);

}  // namespace BattlePassProgress
}  // namespace qx
