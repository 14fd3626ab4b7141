// How often a player has taken what the game data renews: rewards that the client decides, free and
// paid slots of the shop, offers. Each is counted in the period of its renewal, which the account's
// calendar names by its end: the period that the client is in, which moves on when the client
// confirms the renewal that the server has ordered, not when the server's clock alone passes its
// date. What earlier periods counted is forgotten.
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

// The periods that the client is in. Each shop's shelf is renewed by a packet of its own, which
// the client confirms at once, apart from the day's check. The seasonal quests are renewed each
// week and at the end of each season of the battle pass, the league quests at the end of the season
// and of the grand season: whichever comes first ends the period.
std::int64_t Day(const Account& account);
std::int64_t ShopRenewal(const Account& account);
std::int64_t ClanShopRenewal(const Account& account);
std::int64_t QuestSeason(const Account& account);
std::int64_t LeagueSeason(const Account& account);

// The client's periods as they stand, before the calendar moves on.
ClientPeriods Periods(const Account& account);
// After the calendar has moved on: the client stays in the periods `before` of the renewals
// `dueOrders` (a set of `Refresh::Order`) until it confirms them.
void Hold(Account& account, const ClientPeriods& before, std::int32_t dueOrders);

// How often the allowance has been taken in its period.
int Taken(const Account& account, const Allowance& allowance);

// Whether the allowance has a take left in its period.
bool Left(const Account& account, const Allowance& allowance);

// Counts one take, unless the period has had them all.
bool Take(Account& account, const Allowance& allowance);

}  // namespace qx::local::RewardTakes
