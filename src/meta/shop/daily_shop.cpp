/*
 * Rolls the goods of the daily, clan and emotions shops at random and puts them into the profile,
 * along with the daily bonuses and the clan shop's refresh count. The daily and clan shops share
 * one path: `RollShelf` filters each slot's items, `RollSlot` draws among them by weight,
 * `GoodsOf` turns the item drawn into a product with a price, and `ShelfRules` carries what
 * differs. The emotions shop instead picks by tier among what the player lacks. Each refresh
 * replaces what was there before.
 */
#include <fmt/format.h>

#include "core/global_extension.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_shop.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "data/save/shop_save_data.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/time_utils.h"

namespace qx {
namespace {

using Shelf = List<Ref<ShopDailyItemProfile>>;
using Emotions = List<Ref<EmotionsShopItemSaveData>>;

// Bounds the search for goods that are not on the shelf yet: a slot whose items are all there
// already could otherwise be drawn from forever.
constexpr int kMaxDraws = 32;
constexpr ShopEmotionsTier kTiers[] = {ShopEmotionsTier::TIR2, ShopEmotionsTier::TIR3,
                                       ShopEmotionsTier::TIR4};

// How the daily shop and the clan shop differ.
struct ShelfRules {
  // `unitItem` is the kind of shop item that stands for a unit here, `unitCurrency` the type its
  // product gets, and `unitsOf` lists the ids that may be offered for a rarity.
  ShopItemType unitItem;
  CurrencyType unitCurrency;
  std::function<List<int>(RarityType)> unitsOf;
  List<int> activeBuffs;  // not offered again
};

template <class Unit, class Predicate>
List<int> UnitIds(const List<Ref<Unit>>& units, RarityType rarity, Predicate isOffered) {
  List<int> ids;
  for (const auto& unit : units) {
    if (unit->rarity == rarity && isOffered(*unit)) {
      ids.push_back(unit->id);
    }
  }
  return ids;
}

// Adds up the cost of the levels still ahead and compares it with the pieces held. At level 3 of
// 5, with costs of 20 and 50 for levels 3 and 4, the tower is offered while fewer than 70 pieces
// are held. At the top level the sum is 0, so it is no longer offered; a tower not owned yet
// always is.
bool NeedsPieces(const Contexts& contexts, const LibTower& tower) {
  const auto owned = ProfileExtension::OwnedTower(contexts.profile, tower.id);
  if (!owned) {
    return true;
  }
  int needed = 0;
  for (int level = std::max<int>(owned->level, tower.startLevel); level < tower.maxLevel; ++level) {
    needed += LibraryOf(contexts).globals->GetPieceCost(tower, level);
  }
  return owned->pieces < needed;
}

// Absent when nothing has any weight.
Ref<LibShopItem> PickByWeight(const List<Ref<LibShopItem>>& items) {
  int total = 0;
  for (const auto& item : items) {
    total += item->weight;
  }
  int left = Service<Random>().Range(0, total);
  // Walks the items and takes each weight off the number drawn until it falls below zero. With
  // weights 5 and 3, a draw of 4 gives the first item (4 - 5 = -1), and a draw of 5 gives the
  // second (0, then -3). An item of weight 0 cannot be hit.
  return items.Find([&](const auto& item) { return (left -= item->weight) < 0; });
}

// Absent for a free item.
Ref<LibCurrency> PriceOf(const LibShopItem& item, int pieces) {
  if (!item.price || item.price->value == 0) {
    return nullptr;
  }
  // The library's price is for one piece: at 10 each, 5 pieces cost 50. Currency goods pass 1 and
  // so keep their price as it stands.
  return MakeCurrency(item.price->type, item.price->value * pieces, item.price->id);
}

// Absent when this shop has no such goods.
Ref<ShopDailyItemProfile> GoodsOf(const LibShopItem& item, const ShelfRules& rules) {
  if (item.type == ShopItemType::CURRENCY) {
    return MakeRef<ShopDailyItemProfile>(Share(*item.currency), PriceOf(item, 1));
  }
  // A unit item of the other shop's kind gets no list, and neither does a rarity without units on
  // offer; both give null, which `RollSlot` counts as a spent draw.
  const List<int> units = item.type == rules.unitItem ? rules.unitsOf(item.towerRarity) : nullptr;
  if (units.empty()) {
    return nullptr;
  }
  Random& random = Service<Random>();
  // The + 1 brings `towerMax` itself into the range: 2 to 5 pieces are drawn with `Range(2, 6)`.
  const int pieces = random.Range(item.towerMin, item.towerMax + 1);
  return MakeRef<ShopDailyItemProfile>(MakeCurrency(rules.unitCurrency, pieces, random.Pick(units)),
                                       PriceOf(item, pieces));
}

// Compares type and id but not the amount, so 3 and 7 pieces of the same tower count as the same
// goods.
bool Holds(const Shelf& shelf, const LibCurrency& product) {
  return AnyOf(shelf, [&](const auto& item) {
    return item->product->type == product.type && item->product->id == product.id;
  });
}

// Goods that the shelf does not hold yet or, when no draw finds any, the last goods drawn.
Ref<ShopDailyItemProfile> RollSlot(const List<Ref<LibShopItem>>& items, const Shelf& shelf,
                                   const ShelfRules& rules) {
  Ref<ShopDailyItemProfile> last;
  // Stops at the first goods that the shelf lacks. A failed draw keeps the goods found before it,
  // so null comes back only when no draw gave any.
  for (int draw = 0; draw < kMaxDraws && (!last || Holds(shelf, *last->product)); ++draw) {
    const auto item = PickByWeight(items);
    if (const auto goods = item ? GoodsOf(*item, rules) : nullptr) {
      last = goods;
    }
  }
  return last;
}

// Slots are filled in order, each seeing what those before it put on the shelf. A slot that yields
// nothing is left out, so the shelf can be shorter than the list of slots.
Shelf RollShelf(const List<Ref<LibShopSlot>>& slots, int rank, const ShelfRules& rules) {
  const auto isEligible = [&](const Ref<LibShopItem>& item) {
    const bool activeBuff = item->type == ShopItemType::CURRENCY &&
                            item->currency->type == CurrencyType::BUFF &&
                            rules.activeBuffs.Contains(item->currency->id);
    return item->unlockRank <= rank && !activeBuff;
  };
  auto shelf = Shelf::Empty();
  for (const auto& slot : slots) {
    if (const auto goods = RollSlot(Where(slot->items, isEligible), shelf, rules)) {
      shelf.push_back(goods);
    }
  }
  return shelf;
}

// One of each tier, or all that are left when there are no more than tiers.
template <class Entry>
void AddEmotions(Emotions& shop, const List<Ref<Entry>>& entries, CurrencyType type,
                 std::uint16_t Entry::* id, const List<int>& owned) {
  // Owned entries go first, so the count below is of what the player can still buy.
  auto chosen = Where(entries, [&](const auto& entry) { return !owned.Contains(*entry.*id); });
  if (chosen.size() > std::size(kTiers)) {
    // Empties `chosen` while keeping its entries to pick from. With five left, of which none is
    // TIR4, one TIR2 and one TIR3 are chosen and the shop gets two.
    const auto candidates = std::exchange(chosen, {});
    for (const ShopEmotionsTier tier : kTiers) {
      const auto ofTier = Where(candidates, [&](const auto& entry) { return entry->tier == tier; });
      if (!ofTier.empty()) {
        chosen.push_back(Service<Random>().Pick(ofTier));
      }
    }
  }
  for (const auto& entry : chosen) {
    shop.push_back(
        Share(EmotionsShopItemSaveData{MakeCurrency(type, 1, *entry.*id), entry->price}));
  }
}

}  // namespace

// `towersOf` runs at each draw of a tower item and leaves out towers that have no use for more
// pieces. The badge is refreshed last, when the new shelf is in the profile.
void ShopExtension::RefreshShopDailyItems(Contexts& contexts) {
  const LibraryData& library = LibraryOf(contexts);
  const auto towersOf = [&](RarityType rarity) {
    return UnitIds(library.towers, rarity, [&](const LibTower& tower) {
      return IsReleased(tower, contexts.global.testTowers().value) && NeedsPieces(contexts, tower);
    });
  };
  contexts.profile.ReplaceShopDailyItems(
      RollShelf(library.shop->shopSlots, contexts.profile.rank().value,
                {ShopItemType::TOWER, CurrencyType::TOWER, towersOf}));
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
}

// Defenders are filtered by release alone, with no check of pieces as for towers, and the clan war
// buffs that are active now are kept off the shelf.
void ShopExtension::RefreshClanDailyItems(Contexts& contexts) {
  const LibraryData& library = LibraryOf(contexts);
  const auto defendersOf = [&](RarityType rarity) {
    return UnitIds(library.defenders, rarity, [&](const LibDefender& defender) {
      return IsReleased(defender, contexts.global.testDefenders().value);
    });
  };
  contexts.profile.ReplaceClanDailyItems(
      RollShelf(library.shop->shopClans, contexts.profile.rank().value,
                {ShopItemType::DEFENDER, CurrencyType::DEFENDER, defendersOf,
                 ProfileExtension::ActiveClanWarBuffs(contexts)}));
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
}

// `EmotionsShopUi` listens for this part of the profile and rebuilds its cards from it.
void ShopExtension::RefreshEmotionsShop(Contexts& contexts) {
  ProfileContext& profile = contexts.profile;
  const LibShop& lib = *LibraryOf(contexts).shop;
  auto shop = Emotions::Empty();
  AddEmotions(shop, lib.shopEmojis, CurrencyType::EMOJI, &LibShopEmoji::emojiId,
              profile.emojis().unlocked);
  AddEmotions(shop, lib.shopAvatars, CurrencyType::AVATAR, &LibShopAvatar::avatarId,
              profile.avatars().unlocked);
  profile.ReplaceEmotionsShop(shop);
}

void ShopExtension::RefreshDailyBonuses(Contexts& contexts) {
  auto& bonuses = contexts.profile.dailyBonuses().items;
  bonuses.clear();
  for (const auto& bonus : LibraryOf(contexts).dailyRewards->bonuses) {
    bonuses.push_back(MakeRef<DailyBonusProfile>(bonus, 0));
  }
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::DAILY_BONUS);
}

void ShopExtension::SetClanRefreshCount(Contexts& contexts, int count) {
  contexts.profile.ReplaceClanShopRefresh(count);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::SHOP);
}

// `made` is the number of rerolls before this one: with 2 made, 3 is stored.
void ShopExtension::RerollClanShop(Contexts& contexts, int made) {
  RefreshClanDailyItems(contexts);
  SetClanRefreshCount(contexts, made + 1);
}

// Writes product and price of each item as type:id:value, with "-" for an absent one. A product of
// type 3, id 12 and value 5 that is free gives "3:12:5,-,;", and an empty place gives "-,-,;". The
// order of the shelf is part of the text.
std::string ShopExtension::ClanShelfText(const ProfileContext& profile) {
  std::string text;
  const auto add = [&](const Ref<LibCurrency>& amount) {
    text +=
        amount ? fmt::format("{}:{}:{},", static_cast<int>(amount->type), amount->id, amount->value)
               : std::string("-,");
  };
  for (const Ref<ShopDailyItemProfile>& item : profile.clanDailyItems().items) {
    add(item ? item->product : nullptr);
    add(item ? item->price : nullptr);
    text += ';';
  }
  return text;
}

void ShopSystem::Execute() {
  ProfileContext& profile = _contexts.profile;
  if (ProfileExtension::IsLoaded(profile) && profile.shopDailyItemsRefresh().value &&
      profile.shopDailyItemsRefreshDate().value < TimeUtils::ServerNow()) {
    // Lowering the flag ends the condition above, so the profile is saved once for each time the
    // flag is raised and not at every run.
    profile.ReplaceShopDailyItemsRefresh(false);
    ProfileExtension::Save(_contexts);
  }
}

}  // namespace qx
