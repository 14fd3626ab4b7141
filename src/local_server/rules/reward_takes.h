// How often a player has taken what the game data renews: rewards that the client decides, free and
// paid slots of the shop, offers. Each is counted in the period of its renewal, which the account's
// calendar names by its end; what earlier periods counted is forgotten.
#pragma once

#include <string>

#include "local_server/call.h"

namespace qx::local::RewardTakes {

// A period that never ends.
inline constexpr std::int64_t kOnceEver = 0;

// What may be taken: under which key it is counted, how often, and in which period.
struct Allowance {
  std::string key;
  int most = 0;
  std::int64_t period = kOnceEver;
};

// The periods of the account's calendar.
std::int64_t Day(const Account& account);
std::int64_t ShopRenewal(const Account& account);
std::int64_t QuestSeason(const Account& account);
std::int64_t LeagueSeason(const Account& account);

// Whether the allowance has a take left in its period.
bool Left(const Account& account, const Allowance& allowance);

// Counts one take, unless the period has had them all.
bool Take(Account& account, const Allowance& allowance);

}  // namespace qx::local::RewardTakes
