/*
 * Turns the profile's raw battle-pass numbers into what the screens show and what can be taken.
 * Season and RequireSeason look the season up; the other functions take it as an argument and keep
 * no state. Badge adds the untaken level rewards to the chests that the points pay for, and both
 * counts depend on the profile's level.
 */
#include "meta/rewards/battle_pass_progress.h"

#include <algorithm>

#include "data/meta/lib_battle_pass.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx::BattlePassProgress {

Ref<LibBattlePassSeason> Season(const Contexts& contexts) {
  const Ref<LibBattlePass>& pass = LibraryOf(contexts).battlePass;
  return pass ? pass->GetSeason(contexts.profile.battlePassSeason().value) : nullptr;
}

const LibBattlePassSeason& RequireSeason(const Contexts& contexts) {
  const Ref<LibBattlePassSeason> season = Season(contexts);
  Check(season != nullptr, "The game data has no battle-pass season");
  return *season;
}

int ShownLevel(int level, const LibBattlePassSeason& season) {
  // `level` counts the levels reached, from 0. With 30 rewards, level 0 shows 1, level 29 shows
  // 30, and level 30 stays at 30.
  return std::min(level + 1, season.rewards.count());
}

BattlePassBar Bar(int level, int points, const LibBattlePassSeason& season) {
  const auto current = static_cast<float>(points);
  if (level >= 0 && level < season.rewards.count()) {
    return {current, static_cast<float>(season.rewards[level]->points)};
  }
  if (season.infinityReward) {
    return {current, static_cast<float>(season.infinityChestPrice)};
  }
  return {current, current};
}

bool Taken(const ProfileContext& profile, int index, bool free, const LibCurrency* reward) {
  const BattlePassRewardsComponent& taken = profile.battlePassRewards();
  return (free ? taken.free : taken.payed).Contains(index) ||
         (reward && ProfileExtension::ExistCurrency(profile, *reward));
}

int LevelRewards(const ProfileContext& profile, const LibBattlePassSeason& season) {
  const bool bought = profile.battlePassActive().value;
  // Rewards below the profile's level are open; the cap keeps the index inside the list if the
  // level goes past it.
  const int levels = std::min(profile.battlePassLevel().value, season.rewards.count());
  int count = 0;
  for (int level = 0; level < levels; ++level) {
    const LibBattlePassReward& reward = *season.rewards[level];
    count += reward.free && !Taken(profile, level, /*free=*/true, reward.free.get());
    count += bought && reward.payed && !Taken(profile, level, /*free=*/false, reward.payed.get());
  }
  return count;
}

int InfinityChests(const ProfileContext& profile, const LibBattlePassSeason& season) {
  // The price is checked here because the points are divided by it below.
  if (!season.infinityReward || season.infinityChestPrice <= 0 ||
      profile.battlePassLevel().value < season.rewards.count()) {
    return 0;
  }
  const int affordable = profile.battlePassPoints().value / season.infinityChestPrice;
  if (season.infinityChestLimit == -1) {
    return affordable;
  }
  // A limit of 10 with 8 used and points for 5 gives min(2, 5) = 2; use beyond the limit gives 0.
  return std::max(
      0, std::min(season.infinityChestLimit - profile.battlePassChestLimit().value, affordable));
}

int Badge(const ProfileContext& profile, const LibBattlePassSeason& season) {
  return LevelRewards(profile, season) + InfinityChests(profile, season);
}

}  // namespace qx::BattlePassProgress
