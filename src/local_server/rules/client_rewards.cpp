#include "local_server/rules/client_rewards.h"

#include <algorithm>

#include "data/battle/library_data.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "engine/text/text.h"
#include "local_server/backend.h"
#include "local_server/rules/shop_goods.h"
#include "local_server/rules/wallet.h"

namespace qx::local::ClientRewards {
namespace {

constexpr std::int64_t kOnceEver = 0;
constexpr int kHoursADay = 24;

// What a source may credit: under which key it is counted, how often, and in which period.
struct Allowance {
  std::string key;
  int most = 0;
  std::int64_t period = kOnceEver;
};

std::int64_t Today(const Account& account) {
  return account.refresh->dayRefresh;
}

// The number that follows `prefix` in `source`.
std::optional<std::int32_t> NumberAfter(std::string_view source, std::string_view prefix) {
  if (!source.starts_with(prefix)) {
    return std::nullopt;
  }
  return Text::ParseInt(source.substr(prefix.size()));
}

// One of the quest's rewards, at most its amount, once: an achievement once ever, any other quest
// once a day, which is as often as daily quests renew and more often than the others do.
std::optional<Allowance> QuestReward(const Call& call, const Account& account, int questId,
                                     const LibCurrency& amount) {
  const LibQuests& quests = *call.library.quests;
  const Ref<LibQuest> root = quests.GetQuestParent(questId);
  const Ref<LibQuest> quest = root ? root->FindByID(questId) : nullptr;
  if (!quest) {
    return std::nullopt;
  }
  for (int index = 0; index < quest->rewards.count(); ++index) {
    const Ref<LibCurrency>& reward = quest->rewards[index];
    if (reward && reward->type == amount.type && reward->id == amount.id &&
        amount.value <= reward->value) {
      const bool achievement = root->id == quests.achievementsGroupId;
      return Allowance{.key = fmt::format("{}{}/{}", reward_source::kQuest, questId, index),
                       .most = 1,
                       .period = achievement ? kOnceEver : Today(account)};
    }
  }
  return std::nullopt;
}

// A bonus's reward within its amounts, as many times a day as the bonus has takes.
std::optional<Allowance> DailyBonus(const Call& call, const Account& account,
                                    const LibCurrency& amount) {
  for (const Ref<LibDailyBonus>& bonus : call.library.dailyRewards->bonuses) {
    const LibCurrency& reward = *bonus->reward;
    const auto [least, most] = std::minmax(bonus->minCount, bonus->maxCount);
    if (reward.type == amount.type && reward.id == amount.id && amount.value >= least &&
        amount.value <= most) {
      return Allowance{.key = fmt::format("{}/{}", reward_source::kDailyBonus, bonus->id),
                       .most = std::max(1, bonus->priceVideo.count()),
                       .period = Today(account)};
    }
  }
  return std::nullopt;
}

// Goods that a slot gives away, as often a day as the daily shop can be rolled (at its renewal and
// by each rewarded refresh) and the clan shop too (at its renewal and by each paid refresh).
std::optional<Allowance> FreeSlot(const Call& call, const Account& account, int slot,
                                  const LibCurrency& amount) {
  const LibShop& shop = *call.library.shop;
  const int slots = std::max(shop.shopSlots.count(), shop.shopClans.count());
  if (slot < 1 || slot > slots || !ShopGoods::GivesAway(call, account, amount)) {
    return std::nullopt;
  }
  const int refreshHours = std::max(1, shop.refreshButtonHours);
  const int dailyRolls = 1 + (kHoursADay + refreshHours - 1) / refreshHours;
  const int clanRolls = 1 + shop.clanRefreshPricesList.count();
  return Allowance{.key = fmt::format("{}{}", reward_source::kFreeShopSlot, slot),
                   .most = dailyRolls + clanRolls,
                   .period = Today(account)};
}

std::optional<Allowance> AllowanceOf(const Call& call, const Account& account,
                                     const LibCurrency& amount, std::string_view source) {
  if (amount.value <= 0) {
    return std::nullopt;
  }
  if (const auto quest = NumberAfter(source, reward_source::kQuest)) {
    return QuestReward(call, account, *quest, amount);
  }
  if (const auto slot = NumberAfter(source, reward_source::kFreeShopSlot)) {
    return FreeSlot(call, account, *slot, amount);
  }
  if (source == reward_source::kDailyBonus) {
    return DailyBonus(call, account, amount);
  }
  return std::nullopt;
}

// Counts one take, unless the period has had them all. What earlier periods counted goes.
bool Take(Account& account, const Allowance& allowance) {
  const std::int64_t today = Today(account);
  account.rewardTakes.RemoveAll([&](const Ref<RewardTake>& take) {
    return take->period != kOnceEver && take->period != today;
  });
  Ref<RewardTake> take = account.rewardTakes.Find([&](const Ref<RewardTake>& entry) {
    return entry->key == allowance.key && entry->period == allowance.period;
  });
  if (!take) {
    take = Share(RewardTake{.key = allowance.key, .period = allowance.period});
    account.rewardTakes.push_back(take);
  }
  if (take->count >= allowance.most) {
    return false;
  }
  ++take->count;
  return true;
}

}  // namespace

CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, const String& source,
                   bool test) {
  if (!call.backend.cheats) {
    const std::optional<Allowance> allowance = AllowanceOf(call, account, amount, source);
    if (!allowance || !Take(account, *allowance)) {
      return Wallet::Refusal(account, amount);
    }
  }
  return Wallet::Credit(call, account, amount, test);
}

}  // namespace qx::local::ClientRewards
