#include "local_server/rules/client_rewards.h"

#include <algorithm>
#include <vector>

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
// What follows a free slot's key when it is a slot of the clan shop.
constexpr char kOfTheClanShop[] = " of the clan shop";
// Under which key the free chests of the shop are counted, with the chest's id.
constexpr char kFreeShopChest[] = "Free shop chest ";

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

// How often a day the shelf can be rolled: the daily shop at its renewal and by each rewarded
// refresh, the clan shop at its renewal and by each paid refresh. The server does not see the
// refreshes, so each counts as a renewal.
int RollsADay(const LibShop& shop, ShopGoods::Shelf shelf) {
  if (shelf == ShopGoods::Shelf::kClan) {
    return 1 + shop.clanRefreshPricesList.count();
  }
  const int refreshHours = std::max(1, shop.refreshButtonHours);
  return 1 + (kHoursADay + refreshHours - 1) / refreshHours;
}

// The takes in a day of the shelves' slots that the test accepts: one for each renewal of a shelf
// for each of its slots.
template <class Test>
int FreeTakesADay(const Call& call, Test test) {
  int takes = 0;
  for (const ShopGoods::Shelf shelf : ShopGoods::kShelves) {
    for (int slot = 1; slot <= ShopGoods::SlotCount(call, shelf); ++slot) {
      if (test(shelf, slot)) {
        takes += RollsADay(*call.library.shop, shelf);
      }
    }
  }
  return takes;
}

// Goods that slot `slot` of the daily or the clan shop gives away, once for each renewal of each
// shelf whose slot of that number holds them, counted for each shelf. The client names the clan
// shop's slots as the daily shop's.
std::vector<Allowance> FreeSlot(const Call& call, const Account& account, int slot,
                                const LibCurrency& amount) {
  std::vector<Allowance> allowances;
  for (const ShopGoods::Shelf shelf : ShopGoods::kShelves) {
    if (ShopGoods::SlotGivesAway(call, account, shelf, slot, amount)) {
      const bool clan = shelf == ShopGoods::Shelf::kClan;
      allowances.push_back({.key = fmt::format("{}{}{}", reward_source::kFreeShopSlot, slot,
                                               clan ? kOfTheClanShop : ""),
                            .most = RollsADay(*call.library.shop, shelf),
                            .period = Today(account)});
    }
  }
  return allowances;
}

std::vector<Allowance> Listed(std::optional<Allowance> allowance) {
  return allowance ? std::vector{std::move(*allowance)} : std::vector<Allowance>{};
}

// What the source may credit, in the order in which its allowances are used up.
std::vector<Allowance> AllowancesOf(const Call& call, const Account& account,
                                    const LibCurrency& amount, std::string_view source) {
  if (amount.value <= 0) {
    return {};
  }
  if (const auto quest = NumberAfter(source, reward_source::kQuest)) {
    return Listed(QuestReward(call, account, *quest, amount));
  }
  if (const auto slot = NumberAfter(source, reward_source::kFreeShopSlot)) {
    return FreeSlot(call, account, *slot, amount);
  }
  if (source == reward_source::kDailyBonus) {
    return Listed(DailyBonus(call, account, amount));
  }
  return {};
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
    const std::vector<Allowance> allowances = AllowancesOf(call, account, amount, source);
    if (!std::ranges::any_of(
            allowances, [&](const Allowance& allowance) { return Take(account, allowance); })) {
      return Wallet::Refusal(account, amount);
    }
  }
  return Wallet::Credit(call, account, amount, test);
}

bool TakeFreeShopChests(const Call& call, Account& account, int chestId, int count) {
  if (!call.library.shop) {
    return false;
  }
  const LibCurrency chests{.value = count, .type = CurrencyType::CHEST, .id = chestId};
  const int takes = FreeTakesADay(call, [&](ShopGoods::Shelf shelf, int slot) {
    return ShopGoods::SlotGivesAway(call, account, shelf, slot, chests);
  });
  return takes > 0 && Take(account, {.key = fmt::format("{}{}", kFreeShopChest, chestId),
                                     .most = takes,
                                     .period = Today(account)});
}

}  // namespace qx::local::ClientRewards
