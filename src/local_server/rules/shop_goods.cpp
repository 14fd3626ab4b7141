#include "local_server/rules/shop_goods.h"

#include <algorithm>
#include <vector>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_shop.h"

namespace qx::local::ShopGoods {
namespace {

using enum CurrencyType;

// A rank that has dropped since the shelf was rolled still sells what the shelf holds.
int RankOf(const Account& account) {
  return std::max(account.pvp->rank, account.pvp->bestRank);
}

bool IsFree(const LibCurrency* price) {
  return !price || price->value == 0;
}

// A free price and none are the same; otherwise type and amount must be those of the game data.
bool SamePrice(const LibCurrency* asked, const LibCurrency* listed, int pieces) {
  if (IsFree(listed) || IsFree(asked)) {
    return IsFree(listed) && IsFree(asked);
  }
  return asked->type == listed->type && asked->value == listed->value * pieces;
}

bool IsUnitOfRarity(const LibraryData& library, const LibShopItem& item,
                    const LibCurrency& product) {
  if (item.type == ShopItemType::TOWER && product.type == TOWER) {
    const Ref<LibTower> tower = library.GetTower(product.id);
    return tower && tower->rarity == item.towerRarity;
  }
  if (item.type == ShopItemType::DEFENDER && product.type == DEFENDER) {
    const Ref<LibDefender> defender = library.GetDefender(product.id);
    return defender && defender->rarity == item.towerRarity;
  }
  return false;
}

// Whether the candidate can come up with these goods at this price: a currency as it stands, or
// pieces of a unit of its rarity within its range, each piece at its price.
bool Offers(const LibraryData& library, const LibShopItem& item, const LibCurrency* price,
            const LibCurrency& product) {
  if (item.type == ShopItemType::CURRENCY) {
    return item.currency && *item.currency == product && SamePrice(price, item.price.get(), 1);
  }
  return IsUnitOfRarity(library, item, product) && product.value >= item.towerMin &&
         product.value <= item.towerMax && SamePrice(price, item.price.get(), product.value);
}

const List<Ref<LibShopSlot>>& SlotsOf(const Call& call, Shelf shelf) {
  const LibShop& shop = *call.library.shop;
  return shelf == Shelf::kDaily ? shop.shopSlots : shop.shopClans;
}

// The client locks a daily slot by the rank that the player has now.
bool IsOpen(const Account& account, Shelf shelf, const LibShopSlot& slot) {
  return shelf != Shelf::kDaily || slot.unlockRank <= account.pvp->rank;
}

// The clan shop leaves out the buffs that the player holds still running.
bool IsRunningBuff(const Call& call, const Account& account, const LibShopItem& item) {
  return item.type == ShopItemType::CURRENCY && item.currency && item.currency->type == BUFF &&
         std::ranges::any_of(account.clanWarBuffs, [&](const Ref<ClanWarBuff>& buff) {
           return buff->id == item.currency->id && buff->endDate > call.now;
         });
}

// Whether a candidate of the slot that the rank has reached passes the test.
template <class Test>
bool SlotHolds(const Call& call, const Account& account, Shelf shelf, const LibShopSlot& slot,
               Test test) {
  return IsOpen(account, shelf, slot) &&
         std::ranges::any_of(slot.items, [&](const Ref<LibShopItem>& item) {
           return item->unlockRank <= RankOf(account) &&
                  !(shelf == Shelf::kClan && IsRunningBuff(call, account, *item)) && test(*item);
         });
}

// The open slots of the daily and the clan shop that hold a candidate that passes the test.
template <class Test>
std::vector<Slot> SlotsHolding(const Call& call, const Account& account, Test test) {
  std::vector<Slot> holding;
  for (const Shelf shelf : kShelves) {
    const List<Ref<LibShopSlot>>& slots = SlotsOf(call, shelf);
    for (int index = 0; index < slots.count(); ++index) {
      if (SlotHolds(call, account, shelf, *slots[index], test)) {
        holding.push_back({.shelf = shelf, .number = index + 1});
      }
    }
  }
  return holding;
}

template <class Entry>
bool SellsEmotion(const List<Ref<Entry>>& entries, std::uint16_t Entry::* id,
                  const LibCurrency* price, const LibCurrency& product) {
  return product.value == 1 && std::ranges::any_of(entries, [&](const Ref<Entry>& entry) {
           return *entry.*id == product.id && SamePrice(price, entry->price.get(), 1);
         });
}

}  // namespace

bool SellsOffShelf(const Call& call, const LibCurrency* price, const LibCurrency& product) {
  const LibShop& shop = *call.library.shop;
  switch (product.type) {
    case EMOJI:
      return SellsEmotion(shop.shopEmojis, &LibShopEmoji::emojiId, price, product);
    case AVATAR:
      return SellsEmotion(shop.shopAvatars, &LibShopAvatar::avatarId, price, product);
    default:
      break;
  }
  // The client names a gear pack's goods by the pack's id.
  return std::ranges::any_of(shop.shopGears, [&](const Ref<LibShopGear>& gear) {
    const bool named =
        product.id == gear->id || (gear->currency && product.id == gear->currency->id);
    return gear->currency && gear->currency->type == product.type &&
           gear->currency->value == product.value && named &&
           SamePrice(price, gear->price.get(), 1);
  });
}

std::vector<Slot> SlotsSelling(const Call& call, const Account& account, const LibCurrency* price,
                               const LibCurrency& product) {
  if (IsFree(price)) {
    return {};
  }
  return SlotsHolding(call, account, [&](const LibShopItem& item) {
    return Offers(call.library, item, price, product);
  });
}

int SlotCount(const Call& call, Shelf shelf) {
  return SlotsOf(call, shelf).count();
}

bool SlotGivesAway(const Call& call, const Account& account, Shelf shelf, int slot,
                   const LibCurrency& product) {
  const List<Ref<LibShopSlot>>& slots = SlotsOf(call, shelf);
  return slots.hasIndex(slot - 1) &&
         SlotHolds(call, account, shelf, *slots[slot - 1], [&](const LibShopItem& item) {
           return Offers(call.library, item, nullptr, product);
         });
}

}  // namespace qx::local::ShopGoods
