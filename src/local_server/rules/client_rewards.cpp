#include "local_server/rules/client_rewards.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/save/save_data.h"
#include "engine/serial/msgpack.h"
#include "engine/text/text.h"
#include "local_server/backend.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/reward_takes.h"
#include "local_server/rules/shop_goods.h"
#include "local_server/rules/wallet.h"

namespace qx::local::ClientRewards {
namespace {

using RewardTakes::Allowance;
using RewardTakes::kOnceEver;

constexpr int kHoursADay = 24;
// What follows a free slot's key when it is a slot of the clan shop.
constexpr char kOfTheClanShop[] = " of the clan shop";
// Under which key the quests taken from a group in its renewal are counted, with the group's id.
constexpr char kQuestsOfGroup[] = "Quests of group ";

// The number that follows `prefix` in `source`.
std::optional<std::int32_t> NumberAfter(std::string_view source, std::string_view prefix) {
  if (!source.starts_with(prefix)) {
    return std::nullopt;
  }
  return Text::ParseInt(source.substr(prefix.size()));
}

// How often a day the daily shop can be re-rolled for a video: once its refresh button is back.
int ShopVideosADay(const LibShop& shop) {
  const int refreshHours = std::max(1, shop.refreshButtonHours);
  return (kHoursADay + refreshHours - 1) / refreshHours;
}

// The videos that the watch-now quests of a group ask for: the most of one, and of all together.
struct WatchNow {
  int most = 0;
  int all = 0;
};
WatchNow WatchNowOf(LibQuest& group) {
  WatchNow videos;
  for (const Ref<LibQuest>& quest : group.GetAllQuests()) {
    if (quest->valueType == QuestValueType::WATCH_AD_NOW) {
      videos.most = std::max(videos.most, quest->value);
      videos.all += quest->value;
    }
  }
  return videos;
}

// Under which key the support chests opened in a day are counted, each after its video.
RewardTakes::Allowance SupportChestsOfTheDay(const Account& account) {
  return {.key = "Support chests",
          .most = std::numeric_limits<int>::max(),
          .period = RewardTakes::Day(account)};
}

// The rewarded videos that an honest player can watch in a day, towards the ads chest's quest: the
// fire boosts' of both modes, the re-rolls of the daily shop and the clan shop's re-rolls for a
// video; for each daily quest drawn its exchange and a watch-now quest's videos, which the
// exchange may bring; the watch-now videos of the seasonal quests drawn (which are not exchanged)
// and of the league line, which may all fall on one day; and one for each support chest opened.
// The support chests come with rewarded defeats, as many as the player plays, so the server counts
// those it has opened.
int VideosADay(const LibraryData& library, const Account& account) {
  int videos = library.pvp->maxFireVideo + library.coop->maxFireVideo;
  if (const Ref<LibShop>& shop = library.shop) {
    videos += ShopVideosADay(*shop) +
              static_cast<int>(std::ranges::count_if(
                  shop->clanRefreshPricesList, [](const Ref<LibShopClanRefresh>& refresh) {
                    return refresh->type == ShopClanRefreshType::ADD;
                  }));
  }
  const LibQuests& quests = *library.quests;
  if (const Ref<LibQuest> dailies = quests.GetQuestWithId(quests.dailyQuestsGroupId)) {
    const int slots = std::max(1, dailies->slotsCount);
    videos += slots * (1 + WatchNowOf(*dailies).most);
  }
  std::vector<int> seasonalGroups;
  for (const Ref<LibBattlePassSeason>& season : library.battlePass->seasons) {
    const Ref<LibQuest> group = quests.GetQuestWithId(season->questsGroup);
    if (group && std::ranges::find(seasonalGroups, group->id) == seasonalGroups.end()) {
      seasonalGroups.push_back(group->id);
      videos += std::max(1, group->slotsCount) * WatchNowOf(*group).most;
    }
  }
  if (library.leagues) {
    if (const Ref<LibQuest> leagueLine = quests.GetQuestWithId(library.leagues->questsGroup)) {
      videos += WatchNowOf(*leagueLine).all;
    }
  }
  return videos + RewardTakes::Taken(account, SupportChestsOfTheDay(account));
}

// How often a day the ads chest's quest can be done: its videos hold over to the next day, so a day
// may complete one more with what earlier days left.
int AdsChestsADay(const LibraryData& library, const Account& account, const LibQuest& adsChest) {
  const int videosEach = std::max(1, adsChest.value);
  return std::max(1, (videosEach - 1 + VideosADay(library, account)) / videosEach);
}

// How a root group of the quests is renewed: in which period its quests count, how many of them it
// draws for the period (0 for a line that gives each of its quests once in the period), and how
// often a quest of it may be done in the period.
struct QuestRenewal {
  std::int64_t period = kOnceEver;
  int drawn = 0;
  int each = 1;
};

// The achievements come once ever and the league quests once a league season, each in a line that
// moves on as they are taken. The daily quests are drawn anew each day and the seasonal quests at
// each renewal of the season's quests, so many of them as the group's `slotsCount` says; an
// exchange for a video replaces a quest that has not been taken. The ads chest's quest comes anew
// after each take, as often a day as the day's videos can do it; any other quest once a day.
QuestRenewal RenewalOf(const Call& call, const Account& account, const LibQuest& root) {
  const LibraryData& library = call.library;
  const bool seasonal = std::ranges::any_of(
      library.battlePass->seasons,
      [&](const Ref<LibBattlePassSeason>& season) { return season->questsGroup == root.id; });
  if (root.id == library.quests->achievementsGroupId) {
    return {};
  }
  if (library.leagues && root.id == library.leagues->questsGroup) {
    return {.period = RewardTakes::LeagueSeason(account)};
  }
  if (root.id == library.quests->dailyQuestsGroupId || seasonal) {
    return {.period = seasonal ? RewardTakes::QuestSeason(account) : RewardTakes::Day(account),
            .drawn = std::max(1, root.slotsCount)};
  }
  if (root.id == library.quests->adsChestId && !root.isGroup()) {
    return {.period = RewardTakes::Day(account), .each = AdsChestsADay(library, account, root)};
  }
  return {.period = RewardTakes::Day(account)};
}

// A save as the client stored it; none when there is none or it does not read.
Ref<SaveData> ReadSave(const List<std::uint8_t>& data) {
  if (data.empty()) {
    return nullptr;
  }
  try {
    return MsgPack::Read<SaveData>(data.items());
  } catch (const Error&) {
    return nullptr;
  }
}

// The ads chest's quest that a save holds, or none.
Ref<QuestSaveData> AdsChestOf(const Ref<SaveData>& save) {
  return save && save->quests ? save->quests->adsChest : nullptr;
}

// Under which key the ads chests that the stored saves have shown taken are counted in the day.
Allowance AdsChestsSpent(const Account& account) {
  return {.key = "Ads chests spent",
          .most = std::numeric_limits<int>::max(),
          .period = RewardTakes::Day(account)};
}

std::string QuestRewardKey(std::int32_t questId, int index) {
  return fmt::format("{}{}/{}", reward_source::kQuest, questId, index);
}

// One of the quest's rewards, at most at its amount, once in the period of the quest's group (the
// ads chest's as often as its day can do it); the first reward taken of a quest counts it among
// those that its group has drawn. A premium quest pays only a player who had bought the pass of
// the season whose quests the client holds.
bool TakeQuestReward(const Call& call, Account& account, int questId, const LibCurrency& amount) {
  const LibQuests& quests = *call.library.quests;
  const Ref<LibQuest> root = quests.GetQuestParent(questId);
  const Ref<LibQuest> quest = root ? root->FindByID(questId) : nullptr;
  if (!quest || quest->isGroup() ||
      (quest->needsBattlePass() && !Refresh::QuestSeasonPass(account).active)) {
    return false;
  }
  QuestRenewal renewal = RenewalOf(call, account, *root);
  // The client marks the ads chest taken in its save before it asks for the chest, and asks again
  // at its next start when it never saw the answer: a stored save that holds the ads chest bounds
  // its takes by the chests that the saves showed taken, so that one asked again is paid once.
  if (root->id == quests.adsChestId && AdsChestOf(ReadSave(account.data))) {
    renewal.each = std::min(renewal.each, RewardTakes::Taken(account, AdsChestsSpent(account)));
  }
  const auto& rewards = quest->rewards;
  const auto allowanceOf = [&](int rewardIndex) {
    return Allowance{.key = QuestRewardKey(questId, rewardIndex),
                     .most = renewal.each,
                     .period = renewal.period};
  };
  // A quest may give two rewards of one kind: the first of them that is left.
  int index = -1;
  for (int each = 0; each < rewards.count() && index < 0; ++each) {
    const Ref<LibCurrency>& reward = rewards[each];
    if (reward && reward->type == amount.type && reward->id == amount.id &&
        amount.value <= reward->value && RewardTakes::Left(account, allowanceOf(each))) {
      index = each;
    }
  }
  if (index < 0) {
    return false;
  }
  const Allowance reward = allowanceOf(index);
  bool begun = false;
  for (int other = 0; other < rewards.count(); ++other) {
    begun = begun || !RewardTakes::Left(account, allowanceOf(other));
  }
  const Allowance group{.key = fmt::format("{}{}", kQuestsOfGroup, root->id),
                        .most = renewal.drawn,
                        .period = renewal.period};
  const bool counted = begun || renewal.drawn == 0;
  if (!RewardTakes::Left(account, reward) || (!counted && !RewardTakes::Left(account, group))) {
    return false;
  }
  if (!counted) {
    RewardTakes::Take(account, group);
  }
  return RewardTakes::Take(account, reward);
}

// The shop's part of the save that the account stored last, which the client writes with each take
// spent before it asks for the take; absent without a save or in one that does not read.
Ref<ShopSaveData> StoredShop(const Account& account) {
  const Ref<SaveData> save = ReadSave(account.data);
  return save ? save->shop : nullptr;
}

// How many takes of the bonus the stored save shows spent today.
int SpentInSave(const ShopSaveData& shop, int bonusId) {
  const Ref<DailyBonusSaveData> saved = shop.bonusesData.Find(
      [bonusId](const Ref<DailyBonusSaveData>& bonus) { return bonus && bonus->id == bonusId; });
  return saved ? saved->step : 0;
}

// A bonus's reward within its amounts, as many times a day as the bonus has takes: each bonus
// that gives such an amount, in the game data's order, the first with a take left counting it.
// A stored save that holds the daily bonuses bounds each by the takes that it shows spent, so that
// a take asked for again after the client was gone before the answer is not paid twice.
std::vector<Allowance> DailyBonuses(const Call& call, const Account& account,
                                    const LibCurrency& amount) {
  std::vector<Allowance> allowances;
  const Ref<ShopSaveData> saved = StoredShop(account);
  for (const Ref<LibDailyBonus>& bonus : call.library.dailyRewards->bonuses) {
    const LibCurrency& reward = *bonus->reward;
    const auto [least, most] = std::minmax(bonus->minCount, bonus->maxCount);
    if (reward.type == amount.type && reward.id == amount.id && amount.value >= least &&
        amount.value <= most) {
      int takes = std::max(1, bonus->priceVideo.count());
      if (saved && !saved->bonusesData.empty()) {
        takes = std::min(takes, SpentInSave(*saved, bonus->id));
      }
      allowances.push_back({.key = fmt::format("{}/{}", reward_source::kDailyBonus, bonus->id),
                            .most = takes,
                            .period = RewardTakes::Day(account)});
    }
  }
  return allowances;
}

// How often the shelf can be rolled between its renewals, which come each day: the daily shop at
// its renewal and by each rewarded refresh, the clan shop at its renewal and by each paid refresh.
// The server does not see the refreshes, so each counts as a renewal.
int RollsARenewal(const LibShop& shop, ShopGoods::Shelf shelf) {
  if (shelf == ShopGoods::Shelf::kClan) {
    return 1 + shop.clanRefreshPricesList.count();
  }
  return 1 + ShopVideosADay(shop);
}

// The slots of one shelf that a take may have come from, one bit for each, slot 1 the lowest.
using SlotSet = std::uint32_t;
// Far more than a shelf has slots; a shelf with more counts only these.
constexpr int kMostSlots = 8;

int SlotsOfShelf(const Call& call, ShopGoods::Shelf shelf) {
  return std::min(kMostSlots, ShopGoods::SlotCount(call, shelf));
}

SlotSet AllSlots(const Call& call, ShopGoods::Shelf shelf) {
  return (SlotSet{1} << SlotsOfShelf(call, shelf)) - 1;
}

SlotSet SetOf(int slot) {
  return slot >= 1 && slot <= kMostSlots ? SlotSet{1} << (slot - 1) : 0;
}

// A slot of the daily or the clan shop holds one item for each roll of its shelf, whether it gives
// it away or sells it: so many takes in the period of the shelf's own renewal as the shelf has
// rolls. A take that names no slot is counted under the set of the slots that could have held it,
// a take of one slot under that slot's own key; the client names the clan shop's slots as the
// daily shop's.
Allowance SlotsAllowance(const Call& call, const Account& account, ShopGoods::Shelf shelf,
                         SlotSet slots) {
  const bool clan = shelf == ShopGoods::Shelf::kClan;
  std::string numbers;
  for (int slot = 1; slot <= kMostSlots; ++slot) {
    if (slots & SetOf(slot)) {
      numbers += fmt::format("{}{}", numbers.empty() ? "" : "+", slot);
    }
  }
  return {
      .key =
          fmt::format("{}{}{}", reward_source::kFreeShopSlot, numbers, clan ? kOfTheClanShop : ""),
      .most = RollsARenewal(*call.library.shop, shelf),
      .period = clan ? RewardTakes::ClanShopRenewal(account) : RewardTakes::ShopRenewal(account)};
}

// Whether one more take from `slots` still leaves a way to share out all the shelf's takes of its
// period among its slots, each slot within its rolls: so for every set of slots, the takes that
// only it could have held are no more than its rolls.
bool SlotsTakeLeft(const Call& call, const Account& account, ShopGoods::Shelf shelf,
                   SlotSet slots) {
  const SlotSet all = AllSlots(call, shelf);
  if (slots == 0 || (slots & ~all) != 0) {
    return false;
  }
  std::vector<int> taken(all + 1, 0);
  for (SlotSet each = 1; each <= all; ++each) {
    taken[each] = RewardTakes::Taken(account, SlotsAllowance(call, account, shelf, each));
  }
  ++taken[slots];
  const int rolls = RollsARenewal(*call.library.shop, shelf);
  for (SlotSet within = 1; within <= all; ++within) {
    int held = 0;
    for (SlotSet each = within; each != 0; each = (each - 1) & within) {
      held += taken[each];
    }
    if (held > std::popcount(within) * rolls) {
      return false;
    }
  }
  return true;
}

// Counts one take from `slots`, unless that leaves no way to share the takes out.
bool TakeFromSlots(const Call& call, Account& account, ShopGoods::Shelf shelf, SlotSet slots) {
  if (!SlotsTakeLeft(call, account, shelf, slots)) {
    return false;
  }
  Allowance take = SlotsAllowance(call, account, shelf, slots);
  take.most = std::numeric_limits<int>::max();
  return RewardTakes::Take(account, take);
}

// The slots of each shelf among `slots`.
std::vector<std::pair<ShopGoods::Shelf, SlotSet>> ByShelf(
    const std::vector<ShopGoods::Slot>& slots) {
  std::vector<std::pair<ShopGoods::Shelf, SlotSet>> shelves;
  for (const ShopGoods::Shelf shelf : ShopGoods::kShelves) {
    SlotSet set = 0;
    for (const ShopGoods::Slot slot : slots) {
      set |= slot.shelf == shelf ? SetOf(slot.number) : 0;
    }
    if (set != 0) {
      shelves.emplace_back(shelf, set);
    }
  }
  return shelves;
}

// A stored save that holds the shelf names the roll that its slots show, and whether the client has
// spent slot `slot` of it: each roll of a slot is paid once, so that a take asked for again after
// the client was gone before the answer is not paid twice. Without such a save, none.
struct SavedRoll {
  bool holdsShelf = false;
  bool spent = false;
  std::int64_t roll = 0;  // the daily shop's next re-roll date, or the clan shop's re-rolls
};
SavedRoll SavedRollOf(const ShopSaveData* shop, ShopGoods::Shelf shelf, int slot,
                      const LibCurrency& amount) {
  if (!shop) {
    return {};
  }
  const bool clan = shelf == ShopGoods::Shelf::kClan;
  const List<Ref<ShopDailyItemSaveData>>& items = clan ? shop->clanItems : shop->dailyItems;
  if (items.empty()) {
    return {};
  }
  const Ref<ShopDailyItemSaveData> item = items.hasIndex(slot - 1) ? items[slot - 1] : nullptr;
  const bool spent = item && item->buy && !item->price && item->product &&
                     item->product->type == amount.type && item->product->id == amount.id &&
                     item->product->value == amount.value;
  return {.holdsShelf = true,
          .spent = spent,
          .roll = clan ? shop->clanShopRefresh : shop->dailyItemsRefreshDate};
}

// Under which key slot `slot` of the shelf is paid once in the roll that a stored save names.
Allowance OnceInRoll(const Call& call, const Account& account, ShopGoods::Shelf shelf, int slot,
                     std::int64_t roll) {
  const Allowance slots = SlotsAllowance(call, account, shelf, SetOf(slot));
  return {.key = fmt::format("{} of roll {}", slots.key, roll), .most = 1, .period = slots.period};
}

bool SameAmount(const LibCurrency* one, const LibCurrency* other) {
  if (!one || !other) {
    return !one && !other;
  }
  return one->type == other->type && one->id == other->id && one->value == other->value;
}

// The slots among `slots` that the stored save shows holding `product` for `price`, not yet bought,
// in the roll that it names.
SlotSet ShownUnbought(const ShopSaveData* shop, ShopGoods::Shelf shelf, SlotSet slots,
                      const LibCurrency* price, const LibCurrency& product) {
  if (!shop) {
    return 0;
  }
  const bool clan = shelf == ShopGoods::Shelf::kClan;
  const List<Ref<ShopDailyItemSaveData>>& items = clan ? shop->clanItems : shop->dailyItems;
  SlotSet shown = 0;
  for (int slot = 1; slot <= kMostSlots; ++slot) {
    const Ref<ShopDailyItemSaveData> item =
        (slots & SetOf(slot)) && items.hasIndex(slot - 1) ? items[slot - 1] : nullptr;
    const LibCurrency* itemPrice =
        item && item->price && item->price->value != 0 ? item->price.get() : nullptr;
    if (item && !item->buy && SameAmount(item->product.get(), &product) &&
        SameAmount(itemPrice, price)) {
      shown |= SetOf(slot);
    }
  }
  return shown;
}

std::int64_t RollOf(const ShopSaveData& shop, ShopGoods::Shelf shelf) {
  return shelf == ShopGoods::Shelf::kClan ? shop.clanShopRefresh : shop.dailyItemsRefreshDate;
}

// A slot's item is paid once in its roll: a client gone after the server paid it but before its
// save marked it bought shows it for sale again, in the same roll. So a slot that the stored save
// shows holding the goods unbought, in a roll in which it has been paid, holds them no more; the
// slots that the save does not show so keep the bound of the shelf's rolls alone.
SlotSet UnpaidInRoll(const Call& call, const Account& account, ShopGoods::Shelf shelf,
                     SlotSet slots, const LibCurrency* price, const LibCurrency& product) {
  const Ref<ShopSaveData> saved = StoredShop(account);
  const SlotSet shown = ShownUnbought(saved.get(), shelf, slots, price, product);
  for (int slot = 1; slot <= kMostSlots; ++slot) {
    if ((shown & SetOf(slot)) && !RewardTakes::Left(account, OnceInRoll(call, account, shelf, slot,
                                                                        RollOf(*saved, shelf)))) {
      slots &= ~SetOf(slot);
    }
  }
  return slots;
}

// Counts a purchase from `slots` within the shelf's rolls, and against the first of them that the
// stored save shows holding the goods unbought, its roll's one.
bool TakeUnpaid(const Call& call, Account& account, ShopGoods::Shelf shelf, SlotSet slots,
                const LibCurrency* price, const LibCurrency& product) {
  slots = UnpaidInRoll(call, account, shelf, slots, price, product);
  if (slots == 0 || !TakeFromSlots(call, account, shelf, slots)) {
    return false;
  }
  const Ref<ShopSaveData> saved = StoredShop(account);
  const SlotSet shown = ShownUnbought(saved.get(), shelf, slots, price, product);
  for (int slot = 1; slot <= kMostSlots; ++slot) {
    if (shown & SetOf(slot)) {
      RewardTakes::Take(account, OnceInRoll(call, account, shelf, slot, RollOf(*saved, shelf)));
      break;
    }
  }
  return true;
}

// Takes goods that slot `slot` of the daily or the clan shop gives away, from the first shelf whose
// slot of that number holds them and has a take left.
bool TakeFreeSlot(const Call& call, Account& account, int slot, const LibCurrency& amount) {
  const Ref<ShopSaveData> saved = StoredShop(account);
  return std::ranges::any_of(ShopGoods::kShelves, [&](ShopGoods::Shelf shelf) {
    const SavedRoll roll = SavedRollOf(saved.get(), shelf, slot, amount);
    const Allowance once{
        .key = fmt::format("{} of roll {}", SlotsAllowance(call, account, shelf, SetOf(slot)).key,
                           roll.roll),
        .most = 1,
        .period = SlotsAllowance(call, account, shelf, SetOf(slot)).period};
    if (roll.holdsShelf && (!roll.spent || !RewardTakes::Left(account, once))) {
      return false;
    }
    if (!ShopGoods::SlotGivesAway(call, account, shelf, slot, amount) ||
        !TakeFromSlots(call, account, shelf, SetOf(slot))) {
      return false;
    }
    if (roll.holdsShelf) {
      RewardTakes::Take(account, once);
    }
    return true;
  });
}

// Whether the source gives the amount and has a take of it left, which it then counts.
bool Taken(const Call& call, Account& account, const LibCurrency& amount, std::string_view source) {
  if (amount.value <= 0) {
    return false;
  }
  if (const auto quest = NumberAfter(source, reward_source::kQuest)) {
    return TakeQuestReward(call, account, *quest, amount);
  }
  if (const auto slot = NumberAfter(source, reward_source::kFreeShopSlot)) {
    return TakeFreeSlot(call, account, *slot, amount);
  }
  return source == reward_source::kDailyBonus &&
         std::ranges::any_of(DailyBonuses(call, account, amount), [&](const Allowance& bonus) {
           return RewardTakes::Take(account, bonus);
         });
}

}  // namespace

CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, const String& source,
                   bool test) {
  if (!call.backend.cheats && !Taken(call, account, amount, source)) {
    return Wallet::Refusal(account, amount);
  }
  return Wallet::Credit(call, account, amount, test);
}

bool SlotPurchaseLeft(const Call& call, const Account& account,
                      const std::vector<ShopGoods::Slot>& slots, const LibCurrency* price,
                      const LibCurrency& product) {
  return std::ranges::any_of(ByShelf(slots), [&](const auto& shelf) {
    const SlotSet left = UnpaidInRoll(call, account, shelf.first, shelf.second, price, product);
    return left != 0 && SlotsTakeLeft(call, account, shelf.first, left);
  });
}

bool TakeSlotPurchase(const Call& call, Account& account, const std::vector<ShopGoods::Slot>& slots,
                      const LibCurrency* price, const LibCurrency& product) {
  return std::ranges::any_of(ByShelf(slots), [&](const auto& shelf) {
    return TakeUnpaid(call, account, shelf.first, shelf.second, price, product);
  });
}

// The opening names no slot, so it counts among the slots that give the chests away: a roll's
// free chests come once, whether the client takes them here or through "/currency/add".
bool TakeFreeShopChests(const Call& call, Account& account, int chestId, int count) {
  if (!call.library.shop) {
    return false;
  }
  const LibCurrency chests{.value = count, .type = CurrencyType::CHEST, .id = chestId};
  return std::ranges::any_of(ShopGoods::kShelves, [&](ShopGoods::Shelf shelf) {
    SlotSet slots = 0;
    for (int slot = 1; slot <= SlotsOfShelf(call, shelf); ++slot) {
      slots |= ShopGoods::SlotGivesAway(call, account, shelf, slot, chests) ? SetOf(slot) : 0;
    }
    return TakeUnpaid(call, account, shelf, slots, nullptr, chests);
  });
}

List<std::uint8_t> RestoredSave(const Call& call, const Account& account) {
  const Ref<SaveData> save = ReadSave(account.data);
  if (!save || !save->shop || !call.library.shop) {
    return account.data;
  }
  ShopSaveData& shop = *save->shop;
  bool marked = false;
  for (const ShopGoods::Shelf shelf : ShopGoods::kShelves) {
    const List<Ref<ShopDailyItemSaveData>>& items =
        shelf == ShopGoods::Shelf::kClan ? shop.clanItems : shop.dailyItems;
    for (int slot = 1; slot <= std::min(kMostSlots, items.count()); ++slot) {
      const Ref<ShopDailyItemSaveData>& item = items[slot - 1];
      if (item && !item->buy && item->product &&
          !RewardTakes::Left(account,
                             OnceInRoll(call, account, shelf, slot, RollOf(shop, shelf)))) {
        item->buy = true;
        marked = true;
      }
    }
  }
  // Untouched unless a slot was marked, byte for byte as the client stored it.
  return marked ? List<std::uint8_t>(MsgPack::Write(*save)) : account.data;
}

void FollowSave(Account& account, const List<std::uint8_t>& data) {
  const Ref<QuestSaveData> chest = AdsChestOf(ReadSave(data));
  if (!chest || !chest->take) {
    return;
  }
  // The same take in a save after it, before the client made the next quest, counts once.
  const Ref<QuestSaveData> before = AdsChestOf(ReadSave(account.data));
  if (!before || !before->take || before->id != chest->id) {
    RewardTakes::Take(account, AdsChestsSpent(account));
  }
}

void CountSupportChest(Account& account) {
  RewardTakes::Take(account, SupportChestsOfTheDay(account));
}

CurrencyRes ChargeClanReroll(const Call& call, Account& account, const LibCurrency& price) {
  const Ref<ShopSaveData> saved = StoredShop(account);
  const List<Ref<LibShopClanRefresh>>& prices = call.library.shop->clanRefreshPricesList;
  // The re-rolls for a price among those that the save shows made; the others were for a video.
  const int shown = saved ? std::clamp(saved->clanShopRefresh, 0, prices.count()) : 0;
  const int paidInSave = static_cast<int>(std::count_if(
      prices.begin(), prices.begin() + shown,
      [](const Ref<LibShopClanRefresh>& step) { return step && step->currencyPrice; }));
  const RewardTakes::Allowance paid{.key = "clan shop re-roll",
                                    .most = std::max(1, prices.count()),
                                    .period = RewardTakes::ClanShopRenewal(account)};
  if (RewardTakes::Taken(account, paid) > paidInSave) {
    return {.change = true, .currency = Wallet::Balance(account, price.type)};
  }
  CurrencyRes charged = Wallet::Charge(account, price);
  if (charged.change) {
    RewardTakes::Take(account, paid);
  }
  return charged;
}

}  // namespace qx::local::ClientRewards
