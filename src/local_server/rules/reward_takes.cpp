/*
 * Counts takes in the account's `rewardTakes`, one entry for each key and period end, and compares
 * the count with the allowance. ClientPeriod supplies those ends: the stored one from
 * `clientPeriods` while the renewal's bit stands in `refreshOrders`, otherwise the one that runs
 * by the account's own dates. When the calendar moves, Periods must be read before the move and
 * given to Hold after it, so that counts made under the old ends still match.
 */
#include "local_server/rules/reward_takes.h"

#include <algorithm>

#include "local_server/rules/refresh.h"

namespace qx::local::RewardTakes {
namespace {

// The earlier of two ends, of which a new account may lack one.
std::int64_t Sooner(std::int64_t one, std::int64_t other) {
  // Zero means that no end is set, so the larger of the two is the one that is: 0 and 500 give
  // 500, 300 and 500 give 300, and two zeros stay 0.
  return one == 0 || other == 0 ? std::max(one, other) : std::min(one, other);
}

// One renewal that the server orders: the client's period that it ends, and the end of the
// period that runs by the server's clock.
struct Renewal {
  Refresh::Order order;
  // Points to the field of ClientPeriods that belongs to this renewal, which lets one loop over
  // `kRenewals` read or write them all.
  std::int64_t ClientPeriods::* held;
  std::int64_t (*running)(const Account&);
};

constexpr Renewal kDayRenewal{Refresh::kDay, &ClientPeriods::day,
                              [](const Account& account) { return account.refresh->dayRefresh; }};
constexpr Renewal kShopRenewal{Refresh::kShop, &ClientPeriods::shop,
                               [](const Account& account) { return account.refresh->shopRefresh; }};
constexpr Renewal kClanShopRenewal{
    Refresh::kClanShop, &ClientPeriods::clanShop,
    [](const Account& account) { return account.refresh->clanShopRefresh; }};
constexpr Renewal kQuestSeasonRenewal{
    Refresh::kBattlePassQuests, &ClientPeriods::questSeason, [](const Account& account) {
      return Sooner(account.refresh->battlePassQuestsRefresh, account.battlePass->endDate);
    }};
constexpr Renewal kLeagueSeasonRenewal{
    Refresh::kLeagues, &ClientPeriods::leagueSeason, [](const Account& account) {
      return Sooner(account.leagues->seasonEndDate, account.leagues->grandSeasonEndDate);
    }};
constexpr Renewal kRenewals[] = {kDayRenewal, kShopRenewal, kClanShopRenewal, kQuestSeasonRenewal,
                                 kLeagueSeasonRenewal};

// While the client has not confirmed the renewal, the period in which its order came due.
std::int64_t ClientPeriod(const Account& account, const Renewal& renewal) {
  // An account without stored periods reads 0 here, the same as kOnceEver, and so falls back to
  // the running end.
  const std::int64_t held = account.clientPeriods ? (*account.clientPeriods).*renewal.held : 0;
  const bool standing = (account.refreshOrders & renewal.order) != 0;
  // The stored end counts only while the order stands. Once its bit is cleared the old value is
  // ignored, so nobody has to erase it.
  return standing && held != kOnceEver ? held : renewal.running(account);
}

// The ends of the periods that run for the client: a take counted in another one has had its
// renewal.
bool IsRunning(const Account& account, std::int64_t period) {
  // Takes counted once ever are kept for good. Any other entry is kept while one of the renewals
  // has its end.
  return period == kOnceEver || std::ranges::any_of(kRenewals, [&](const Renewal& renewal) {
           return ClientPeriod(account, renewal) == period;
         });
}

Ref<RewardTake> Find(const Account& account, const Allowance& allowance) {
  return account.rewardTakes.Find([&](const Ref<RewardTake>& entry) {
    return entry->key == allowance.key && entry->period == allowance.period;
  });
}

}  // namespace

std::int64_t Day(const Account& account) {
  return ClientPeriod(account, kDayRenewal);
}

std::int64_t ShopRenewal(const Account& account) {
  return ClientPeriod(account, kShopRenewal);
}

std::int64_t ClanShopRenewal(const Account& account) {
  return ClientPeriod(account, kClanShopRenewal);
}

std::int64_t QuestSeason(const Account& account) {
  return ClientPeriod(account, kQuestSeasonRenewal);
}

std::int64_t LeagueSeason(const Account& account) {
  return ClientPeriod(account, kLeagueSeasonRenewal);
}

ClientPeriods Periods(const Account& account) {
  ClientPeriods periods;
  for (const Renewal& renewal : kRenewals) {
    periods.*renewal.held = ClientPeriod(account, renewal);
  }
  return periods;
}

// Renewals outside `dueOrders` keep what was stored for them, as their own orders may still stand.
// If an order comes due again unconfirmed, `before` already carries the stored end: a client held
// at 100 stays at 100 when the day moves from 200 to 300.
void Hold(Account& account, const ClientPeriods& before, std::int32_t dueOrders) {
  if (!account.clientPeriods) {
    account.clientPeriods = MakeRef<ClientPeriods>();
  }
  for (const Renewal& renewal : kRenewals) {
    if (dueOrders & renewal.order) {
      (*account.clientPeriods).*renewal.held = before.*renewal.held;
    }
  }
}

int Taken(const Account& account, const Allowance& allowance) {
  const Ref<RewardTake> take = Find(account, allowance);
  return take ? take->count : 0;
}

bool Left(const Account& account, const Allowance& allowance) {
  return Taken(account, allowance) < allowance.most;
}

bool Take(Account& account, const Allowance& allowance) {
  // The period of the allowance must be kOnceEver or come from the functions above; under any
  // other end, the entry would be dropped by the next take and its count lost.
  account.rewardTakes.RemoveAll(
      [&](const Ref<RewardTake>& take) { return !IsRunning(account, take->period); });
  if (!Left(account, allowance)) {
    return false;
  }
  Ref<RewardTake> take = Find(account, allowance);
  if (!take) {
    take = Share(RewardTake{.key = String(allowance.key), .period = allowance.period});
    account.rewardTakes.push_back(take);
  }
  ++take->count;
  return true;
}

}  // namespace qx::local::RewardTakes
