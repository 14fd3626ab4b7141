#include "local_server/rules/reward_takes.h"

#include <algorithm>

namespace qx::local::RewardTakes {
namespace {

// The ends of the periods that run now: a take counted in another one has had its renewal.
bool IsRunning(const Account& account, std::int64_t period) {
  const std::int64_t running[] = {kOnceEver, Day(account), ShopRenewal(account),
                                  QuestSeason(account), LeagueSeason(account)};
  return std::ranges::find(running, period) != std::end(running);
}

Ref<RewardTake> Find(const Account& account, const Allowance& allowance) {
  return account.rewardTakes.Find([&](const Ref<RewardTake>& entry) {
    return entry->key == allowance.key && entry->period == allowance.period;
  });
}

}  // namespace

std::int64_t Day(const Account& account) {
  return account.refresh->dayRefresh;
}

std::int64_t ShopRenewal(const Account& account) {
  return account.refresh->shopRefresh;
}

std::int64_t QuestSeason(const Account& account) {
  return account.refresh->battlePassQuestsRefresh;
}

std::int64_t LeagueSeason(const Account& account) {
  return account.leagues->seasonEndDate;
}

bool Left(const Account& account, const Allowance& allowance) {
  const Ref<RewardTake> take = Find(account, allowance);
  return (take ? take->count : 0) < allowance.most;
}

bool Take(Account& account, const Allowance& allowance) {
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
