/*
 * Writes single values into the profile and passes each change on to those who follow it:
 * analytics properties and events, quests, notification tags and shop offers. The setters that
 * compare or count read the old value from the profile first and replace it afterwards, so the
 * order of their steps matters. Quests learn of a change through an entity that ReportToQuests
 * creates. The remaining functions derive a state from stored values, reset a counter or open the
 * rating popup.
 */
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/meta/lib_currency.h"
#include "data/rest/player_state.h"
#include "meta/shop/shop_extension.h"
#include "platform/analytics_manager.h"
#include "platform/notification_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/rate_us_popup.h"

namespace qx::ProfileExtension {
namespace {

// Numbers, fractions and flags all arrive as an AnalyticsValue and leave as text.
void Mirror(std::string_view userProperty, const AnalyticsValue& value) {
  AnalyticsManager::SetUserProperty(userProperty, value.ToString());
}

// The server may move a balance from one end of the range to the other: the change is counted in
// a wider type, and at most the largest count is reported.
void ReportBalanceChange(ProfileContext& profile, CurrencyType currency, int from, int to) {
  // From 100 to 70 the difference is -30, which is reported as SPENT_CURRENCY with a count of 30.
  // An unchanged balance counts as a spend of 0.
  const double delta = static_cast<double>(to) - from;
  ReportToQuests(profile,
                 delta > 0 ? QuestValueType::COLLECT_CURRENCY : QuestValueType::SPENT_CURRENCY,
                 TruncToInt(std::abs(delta)), static_cast<int>(currency));
}

}  // namespace

// The old balance is still needed for the report, so it is replaced only afterwards. With init
// set, or with no balance stored yet, nothing is reported: otherwise loading a balance of 500
// would count as collecting 500.
void PSetGold(ProfileContext& profile, int gold, bool init) {
  if (!init && profile.hasGold()) {
    ReportBalanceChange(profile, CurrencyType::GOLD, profile.gold().value, gold);
  }
  profile.ReplaceGold(gold);
  Mirror("Gold", gold);
}

// Follows the same order and the same init rule as the gold.
void PSetCrystal(ProfileContext& profile, int crystal, bool init) {
  if (!init && profile.hasCrystal()) {
    ReportBalanceChange(profile, CurrencyType::CRYSTAL, profile.crystal().value, crystal);
  }
  profile.ReplaceCrystal(crystal);
  Mirror("Crystal", crystal);
}

// A third balance that quests count, so it too compares before it replaces.
void PSetCoopKeys(ProfileContext& profile, int coopKeys, bool init) {
  if (!init && profile.hasCoopKeys()) {
    ReportBalanceChange(profile, CurrencyType::COOP_KEY, profile.coopKeys().value, coopKeys);
  }
  profile.ReplaceCoopKeys(coopKeys);
  Mirror("Coop keys", coopKeys);
}

// No quest report is made for gear, so there is no init flag to pass.
void PSetGear(ProfileContext& profile, int gear) {
  profile.ReplaceGear(gear);
  Mirror("Gear", gear);
}

void PSetCoopKeysTake(ProfileContext& profile, int coopKeysTake) {
  profile.ReplaceCoopKeysTake(coopKeysTake);
  Mirror("Coop keys take", coopKeysTake);
}

// Stores the wave as given, without comparing it with the earlier best, so the caller must pass
// the best one.
void PSetCoopBestWave(ProfileContext& profile, int coopBestWave) {
  profile.ReplaceCoopBestWave(coopBestWave);
  Mirror("Coop Best wave", coopBestWave);
}

void PSetPvpBpPointsTake(ProfileContext& profile, int pvpBpPointsTake) {
  profile.ReplacePvpBpPointsTake(pvpBpPointsTake);
  Mirror("PvP BP points take", pvpBpPointsTake);
}

void PSetPvpPass(ProfileContext& profile, int pvpPass) {
  profile.ReplacePvpPass(pvpPass);
  Mirror("PvP Pass", pvpPass);
}

// Like the best wave, this is not compared with the stored value: a lower rank passed here
// replaces a higher one.
void PSetPvpBestRank(ProfileContext& profile, int rank) {
  profile.ReplacePvpBestRank(rank);
  Mirror("PvP Best rank", rank);
}

void PSetPvpBestRankPoints(ProfileContext& profile, int rankPoints) {
  profile.ReplacePvpBestRankPoints(rankPoints);
  Mirror("PvP Best rank points", rankPoints);
}

void PSetPvpWins(ProfileContext& profile, int wins) {
  profile.ReplacePvpWins(wins);
  Mirror("PvP Wins", wins);
}

void PSetPvpDefeats(ProfileContext& profile, int defeats) {
  profile.ReplacePvpDefeats(defeats);
  Mirror("PvP Defeats", defeats);
}

void PSetBattlePassSeason(ProfileContext& profile, int season) {
  profile.ReplaceBattlePassSeason(season);
  Mirror("Battle pass season", season);
}

void PSetPvpRank(Contexts& contexts, int rank, int rankPoints) {
  ProfileContext& profile = contexts.profile;
  // 0 stands for a profile that has no rank yet; the offers below rely on it.
  const int previous = profile.hasRank() ? profile.rank().value : 0;
  // Only a change from known values is logged and tagged, so the first rank after a start sends
  // neither. Either number is enough: the same rank with new points counts as a change.
  if (profile.hasRank() && profile.hasRankPoints() &&
      (rank != previous || rankPoints != profile.rankPoints().value)) {
    AnalyticsManager::LogEvent("PvP Rank", {{"Rank", rank}, {"Rank points", rankPoints}});
    NotificationManager::Instance().SetTag("rank", std::to_string(rank));
    NotificationManager::Instance().SetTag("rank_points", std::to_string(rankPoints));
  }
  profile.ReplaceRank(rank);
  profile.ReplaceRankPoints(rankPoints);
  Mirror("PvP Rank", rank);
  Mirror("PvP Rank points", rankPoints);
  // Reported on each call, changed or not, and with the rank itself as the value rather than the
  // difference.
  ReportToQuests(profile, QuestValueType::PLAYER_RANK, rank);
  // Going from 3 to 4 refreshes the offers, while going from 0 to 4 does not, as that is a first
  // rank. It comes after the replacement, so the offers are refreshed with the new rank already in
  // the profile.
  if (previous != 0 && previous != rank) {
    ShopExtension::RefreshOffersOnRank(contexts);
  }
}

void PSetCritDamage(ProfileContext& profile, float critDamage) {
  // The whole percentages are compared, not the fractions, so a change too small to show in them
  // is stored but not logged.
  if (profile.hasCritDamage() && FormatUtils::WholePercent(profile.critDamage().value) !=
                                     FormatUtils::WholePercent(critDamage)) {
    AnalyticsManager::LogEvent("Crit damage", {{"Value", FormatUtils::WholePercent(critDamage)}});
  }
  profile.ReplaceCritDamage(critDamage);
  Mirror("Crit damage", critDamage);
}

void PSetLeague(ProfileContext& profile, int league, int leaguePoints) {
  // As with the rank, the first league and repeated values are not logged, and the comparison must
  // come before the replacement.
  if (profile.hasLeague() && profile.hasLeaguePoints() &&
      (league != profile.league().value || leaguePoints != profile.leaguePoints().value)) {
    AnalyticsManager::LogEvent("League", {{"League", league}, {"League points", leaguePoints}});
  }
  profile.ReplaceLeague(league);
  profile.ReplaceLeaguePoints(leaguePoints);
  Mirror("League", league);
  Mirror("League points", leaguePoints);
  ReportToQuests(profile, QuestValueType::PLAYER_LEAGUE, league);
}

void PSetBattlePassActive(ProfileContext& profile, bool active, bool plus) {
  // The event also reads the stored level and points, so these must be in the profile by the time
  // the flags change.
  if (profile.hasBattlePassActive() && profile.hasBattlePassPlus() &&
      (active != profile.battlePassActive().value || plus != profile.battlePassPlus().value)) {
    AnalyticsManager::LogEvent("Battle pass", {{"Active", active},
                                               {"Plus", plus},
                                               {"Level", profile.battlePassLevel().value},
                                               {"Points", profile.battlePassPoints().value}});
  }
  profile.ReplaceBattlePassActive(active);
  profile.ReplaceBattlePassPlus(plus);
  Mirror("Battle pass active", active);
  Mirror("Battle pass plus", plus);
}

void PSetBattlePass(ProfileContext& profile, int level, int points, int chestLimit, bool init) {
  // A new chest limit alone logs nothing. The active flag comes from the profile and must be there
  // once a level and points are.
  if (profile.hasBattlePassLevel() && profile.hasBattlePassPoints() &&
      (level != profile.battlePassLevel().value || points != profile.battlePassPoints().value)) {
    AnalyticsManager::LogEvent("Battle pass", {{"Active", profile.battlePassActive().value},
                                               {"Level", level},
                                               {"Points", points},
                                               {"Chest limit", chestLimit}});
  }
  // Read before the replacement below, since the count is the difference from the stored level:
  // from 12 to 15 it is 3, and from 40 to 1 it is 0.
  if (!init && profile.hasBattlePassLevel()) {
    ReportToQuests(profile, QuestValueType::BATTLE_PASS_LEVEL);
    // A new season lowers the level, which must not take progress from a quest.
    ReportToQuests(profile, QuestValueType::BATTLE_PASS_LEVEL_COUNT,
                   std::max(0, level - profile.battlePassLevel().value));
  }
  profile.ReplaceBattlePassLevel(level);
  profile.ReplaceBattlePassPoints(points);
  profile.ReplaceBattlePassChestLimit(chestLimit);
  Mirror("Battle pass level", level);
  Mirror("Battle pass points", points);
  Mirror("Battle pass chest limit", chestLimit);
}

void PSetBattlePassState(Contexts& contexts, const SaveBattlePass& pass) {
  ProfileContext& profile = contexts.profile;
  // Level and points go first, so that an event logged for the flags carries the new ones. An
  // event logged for the level still shows the flag from before this state.
  PSetBattlePass(profile, pass.level, pass.points, pass.chestLimit, /*init=*/false);
  PSetBattlePassActive(profile, pass.active, pass.plus);
  PSetBattlePassSeason(profile, pass.season);
  profile.ReplaceBattlePassRewards(pass.rewardsFree, pass.rewardsPayed);
  profile.ReplaceBattlePassEndDate(TimeUtils::ToDateTime(pass.endDate));
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::BATTLE_PASS);
}

bool IsClanPremium(const ProfileContext& profile) {
  // At the very moment of the end date the premium is already over.
  return profile.clanPremium().endDate > TimeUtils::ServerNow();
}

float WinRate(const ProfileContext& profile) {
  // 3 wins and 1 defeat give 0.75. The cast keeps the division from dropping the fraction, and a
  // player without battles gets 0 instead of a division by zero.
  const int battles = profile.pvpWins().value + profile.pvpDefeats().value;
  return battles > 0 ? static_cast<float>(profile.pvpWins().value) / battles : 0;
}

// The counter is part of the save, but this only resets it in the profile; sending it is left to
// the caller.
void RefreshPvP(ProfileContext& profile) {
  profile.ReplacePvpFireUse(0);
}

void RefreshCoop(ProfileContext& profile) {
  profile.ReplaceCoopFireUse(0);
}

void RateUs(Contexts& contexts) {
  // Once a version is stored the popup does not open again. Nothing is stored here, so until then
  // each call opens it.
  if (contexts.profile.rateUsVersion().value.isNull()) {
    SharedUI().rateUs->Init(contexts);
  }
}

}  // namespace qx::ProfileExtension
