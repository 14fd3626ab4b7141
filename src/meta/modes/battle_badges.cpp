/*
 * Turns the profile, the library and the inbox into one BattleBadgeCounts. Count fills each field
 * from its own source and only reads, so it can run at every badge refresh. Total then adds the
 * fields up for the tab's badge.
 */
#include "meta/modes/battle_badges.h"

#include "data/battle/lib_modes.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/player/reward_profiles.h"
#include "data/rest/inbox.h"
#include "meta/rewards/battle_pass_progress.h"
#include "meta/rewards/inbox_item_button.h"
#include "meta/rewards/quests_extension.h"
#include "profile/profile_support.h"

namespace qx::BattleBadges {
namespace {

// Whole chests that the keys pay for: 25 keys at a cost of 10 give 2. A cost of zero or less gives
// 0 and is never divided by.
int CoopChests(const Contexts& contexts) {
  const int cost = LibraryOf(contexts).coop->chestKeysCost;
  return cost > 0 ? contexts.profile.coopKeys().value / cost : 0;
}

int Quests(const ProfileContext& profile) {
  const QuestsComponent& quests = profile.quests();
  return QuestsExtension::CountTakeable(quests.dailyQuests) +
         QuestsExtension::CountTakeable(quests.mainLineQuests) +
         QuestsExtension::CountTakeable(quests.battlePassQuests);
}

int RankRewards(const Contexts& contexts) {
  const LibPvP& pvp = *LibraryOf(contexts).pvp;
  const ProfileContext& profile = contexts.profile;
  const PvpRewardsComponent& taken = profile.pvpRewards();
  const int passes = profile.pvpPass().value;
  int count = 0;
  for (int step = 0; step < pvp.pointsRewards.count(); ++step) {
    const LibPvPPointsReward& reward = *pvp.pointsRewards[step];
    if (reward.points > profile.rankPoints().value) {
      // Stops at the first reward out of reach, so the rewards have to stand in ascending order of
      // points.
      break;
    }
    count += !taken.normal.Contains(step);
    // A pass holder may have a second reward at the same step. With passes at 1 the limit is
    // pvpPasses[1]->fromPoints; once passes reaches the list's length there is no such entry to
    // read, and no limit.
    if (passes >= 1 && !taken.payed.Contains(step)) {
      const bool allPasses = passes >= pvp.pvpPasses.count();
      count += allPasses || reward.points < pvp.pvpPasses[passes]->fromPoints;
    }
  }
  return count;
}

int DailyBonus(const ProfileContext& profile) {
  int count = 0;
  for (const Ref<DailyBonusProfile>& bonus : profile.dailyBonuses().items) {
    if (bonus->lib) {
      // The videos still to watch: 5 prices at step 2 leave 3.
      count += bonus->lib->priceVideo.count() - bonus->step;
    }
  }
  return count;
}

}  // namespace

int Calendar(const Contexts& contexts, DateTime now) {
  const int taken = contexts.profile.dailyRewardsTaked().value.count();
  const int days = LibraryOf(contexts).dailyRewards->rewards.count();
  // The comparison becomes 1 or 0, so the calendar adds one at most, however many days are left.
  return contexts.profile.dailyRewardsDates().date < now && taken != days;
}

BattleBadgeCounts Count(const Contexts& contexts, DateTime now) {
  const ProfileContext& profile = contexts.profile;
  BattleBadgeCounts counts{.coopChests = CoopChests(contexts), .quests = Quests(profile)};
  if (const Ref<LibBattlePassSeason> season = BattlePassProgress::Season(contexts)) {
    counts.battlePass = BattlePassProgress::LevelRewards(profile, *season);
    counts.infinityChests = BattlePassProgress::InfinityChests(profile, *season);
  }
  counts.inbox = UntakenInboxCount(contexts.global.inbox().items);
  counts.friendInvites = profile.friendsInvites().invites.count();
  counts.calendar = Calendar(contexts, now);
  counts.rankRewards = RankRewards(contexts);
  counts.dailyBonus = DailyBonus(profile);
  return counts;
}

}  // namespace qx::BattleBadges

namespace qx {

int BattleBadgeCounts::Total() const {
  return coopChests + quests + battlePass + infinityChests + inbox + friendInvites + calendar +
         rankRewards + dailyBonus;
}

}  // namespace qx
