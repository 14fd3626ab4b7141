// What the battle tab counts on its badges: everything that the player may take now.
#pragma once

#include "ecs/global/global_states.h"
#include "engine/time/date_time.h"

namespace qx {

struct Contexts;

// The badge bits that the battle tab recounts for.
inline constexpr BadgeRefreshType kBattleBadgeBits =
    BadgeRefreshType::COOP | BadgeRefreshType::PVP | BadgeRefreshType::QUESTS |
    BadgeRefreshType::BATTLE_PASS | BadgeRefreshType::ADS | BadgeRefreshType::INBOX |
    BadgeRefreshType::DAILY_REWARDS | BadgeRefreshType::FRIENDS | BadgeRefreshType::DAILY_BONUS;

struct BattleBadgeCounts {
  int coopChests = 0;
  int quests = 0;
  int battlePass = 0;
  int infinityChests = 0;
  int inbox = 0;
  int friendInvites = 0;
  int calendar = 0;
  int rankRewards = 0;
  int dailyBonus = 0;

  // The battle tab's own badge.
  int Total() const;
};

namespace BattleBadges {

// `now` is the server's time.
BattleBadgeCounts Count(const Contexts& contexts, DateTime now);
// 1 while a day of the calendar is due at `now`.
int Calendar(const Contexts& contexts, DateTime now);

}  // namespace BattleBadges
}  // namespace qx
