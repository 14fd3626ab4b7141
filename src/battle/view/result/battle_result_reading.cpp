/*
 * Looks up one player's entries in a battle result by user id and decides whether a siege was won.
 * The lookups share one linear search and return a null reference when nothing matches, so callers
 * must test the result or know that the player is there.
 */
#include "battle/view/result/battle_result_reading.h"

namespace qx::BattleResultReading {
namespace {

// Null entries are skipped, and of several matches the first in list order wins.
template <class Entry, class Matches>
Ref<Entry> FirstWhere(const List<Ref<Entry>>& entries, Matches matches) {
  for (const auto& entry : entries) {
    if (entry && matches(*entry)) {
      return entry;
    }
  }
  return {};
}

}  // namespace

Ref<UserStatistic> StatisticOf(const BattleResult& result, const String& userId) {
  return FirstWhere(result.userStatistics,
                    [&](const UserStatistic& entry) { return entry.userId == userId; });
}

Ref<UserStatistic> StatisticOfOther(const BattleResult& result, const String& userId) {
  return FirstWhere(result.userStatistics,
                    [&](const UserStatistic& entry) { return entry.userId != userId; });
}

Ref<UserBuffs> BuffsOf(const BattleResult& result, const String& userId) {
  return FirstWhere(result.userBuffs,
                    [&](const UserBuffs& entry) { return entry.userId == userId; });
}

Ref<CoopUserInfo> CoopUser(const CoopBattleResult& result, const String& userId) {
  return FirstWhere(result.users, [&](const CoopUserInfo& user) { return user.userId == userId; });
}

Ref<CoopUserInfo> CoopPartner(const CoopBattleResult& result, const String& userId) {
  return FirstWhere(result.users, [&](const CoopUserInfo& user) { return user.userId != userId; });
}

bool SiegeWon(const ClanWarSiegeBattleResult& result) {
  // Without this test an empty list would pass through the loop and count as a win.
  if (result.defenders.empty()) {
    return false;
  }
  for (const auto& defender : result.defenders) {
    // One survivor is enough for a loss: two beaten out of three returns false. A null entry
    // counts as not beaten.
    if (!defender || !defender->death) {
      return false;
    }
  }
  return true;
}

}  // namespace qx::BattleResultReading
