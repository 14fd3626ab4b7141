/*
 * Holds the calculations of the clan-war screens as free functions without state of their own.
 * Most work only on the game data and records passed in; FuelLeft with contexts collects its input
 * from the profile and hands it to the plain form. Lookups and limits return null or 0 for missing
 * data, so the screens can draw without a war.
 */
#include "social/clanwar/clan_war_rules.h"

#include <algorithm>

#include "data/meta/clan_war_rewards.h"
#include "data/meta/lib_clan.h"
#include "engine/math/scalar.h"
#include "engine/time/date_time.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/time_utils.h"

namespace qx::ClanWarRules {

int FuelLeft(const LibClan& clan, bool premium, int used) {
  // With maxFuel 3, premiumFuel 1 and 2 used, a premium clan has 4 - 2 = 2 left. If the premium
  // ends after 4 were used, 3 - 4 is raised to 0.
  const int allowance = clan.war->maxFuel + (premium ? clan.premiumFuel : 0);
  return std::max(allowance - used, 0);
}

Ref<ClanWarUserInfo> OwnUser(const ClanWarInfo& war, std::string_view clanId,
                             std::string_view userId) {
  // Null entries in either list are passed over. The result is null both for a clan outside the
  // war and for a player without a record in it.
  const auto clan = war.clans.Find([&](const auto& c) { return c && c->clanId == clanId; });
  if (!clan) {
    return nullptr;
  }
  return clan->users.Find([&](const auto& user) { return user && user->userId == userId; });
}

int FuelLeft(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  // The profile can hold a war component whose value is null, so both are tested before the value
  // is dereferenced.
  if (!profile.hasClanWarInfo() || !profile.clanWarInfo().value || !profile.hasClanCurrent()) {
    return 0;
  }
  const auto user =
      OwnUser(*profile.clanWarInfo().value, profile.clanCurrent().clanId, RestOf(contexts).UserId);
  // A player without a record has used nothing and gets the whole allowance.
  return FuelLeft(*LibraryOf(contexts).clan, ProfileExtension::IsClanPremium(profile),
                  user ? user->fuel : 0);
}

int DayBonusPercent(const LibClanWar& war, int dayIndex) {
  if (dayIndex < 0 || dayIndex >= war.dayMultipliers.count()) {
    return 0;
  }
  // A multiplier of 1.25 gives 25.
  return FormatUtils::WholePercent(war.dayMultipliers[dayIndex] - 1);
}

int StagePoints(const LibClanWar& war, int stage) {
  return war.StagePoints(stage);
}

const List<Ref<LibClanWarCheckpoint>>& Checkpoints(const LibClanWar& war, int stage) {
  return war.Checkpoints(stage);
}

bool IsReached(const LibClanWarCheckpoint& checkpoint, int points, int maxPoints) {
  return checkpoint.ReachedBy(points, maxPoints);
}

int CheckpointLabel(const LibClanWarCheckpoint& checkpoint, int maxPoints) {
  // Progress is a fraction of the stage's points: 0.25 of 1000 is labelled 250.
  return RoundToInt(checkpoint.progress * maxPoints);
}

int Participants(const LibClanWar& war, const List<Ref<ClanMember>>& members, std::int64_t now) {
  // With a cooldown of 1440 minutes the cutoff lies 24 hours before `now`. A member who joined
  // exactly then counts, as does one whose rank equals `fromRank`.
  const std::int64_t cutoff = now - war.joinCooldownMinutes * kMillisecondsPerMinute;
  int count = 0;
  for (const Ref<ClanMember>& member : members) {
    if (member && member->pvpRank >= war.fromRank && member->joinDate <= cutoff) {
      ++count;
    }
  }
  return count;
}

DateTime JoinCooldownEnd(const LibClanWar& war, DateTime joinDate) {
  return joinDate + TimeSpan::FromMinutes(war.joinCooldownMinutes);
}

int JoinCooldownHours(const LibClanWar& war) {
  // Part hours are dropped: 90 minutes give 1.
  return war.joinCooldownMinutes / kMinutesPerHour;
}

List<Ref<LibCurrency>> PrevWarRewards(const LibClanWar& war, int stage,
                                      const ClanWarPrevClanInfo& clan) {
  return ClanWarRewards(war, stage, clan.place, clan.finished, clan.points);
}

std::string_view PrevWarText(const ClanWarPrevClanInfo& clan, bool anyCheckpoint) {
  // Finishing comes before checkpoints, so a clan with both is told its place.
  if (clan.finished) {
    return "str_you_earned_place";
  }
  return anyCheckpoint ? "str_you_earned_checkpoints" : "str_you_earned_nothing";
}

}  // namespace qx::ClanWarRules
