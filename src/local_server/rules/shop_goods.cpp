#include "local_server/rules/shop_goods.h"

#include <algorithm>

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

// Any candidate of a slot of the daily or the clan shop that the rank has reached.
template <class Test>
bool AnyShelfItem(const Call& call, const Account& account, Test test) {
  const LibShop& shop = *call.library.shop;
  const int rank = RankOf(account);
  for (const List<Ref<LibShopSlot>>* slots : {&shop.shopSlots, &shop.shopClans}) {
    for (const Ref<LibShopSlot>& slot : *slots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        if (item->unlockRank <= rank && test(*item)) {
          return true;
        }
      }
    }
  }
  return false;
}

template <class Entry>
bool SellsEmotion(const List<Ref<Entry>>& entries, std::uint16_t Entry::* id,
                  const LibCurrency* price, const LibCurrency& product) {
  return product.value == 1 && std::ranges::any_of(entries, [&](const Ref<Entry>& entry) {
           return *entry.*id == product.id && SamePrice(price, entry->price.get(), 1);
         });
}

}  // namespace

bool Sells(const Call& call, const Account& account, const LibCurrency* price,
           const LibCurrency& product) {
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
  const bool gearPack = std::ranges::any_of(shop.shopGears, [&](const Ref<LibShopGear>& gear) {
    const bool named =
        product.id == gear->id || (gear->currency && product.id == gear->currency->id);
    return gear->currency && gear->currency->type == product.type &&
           gear->currency->value == product.value && named &&
           SamePrice(price, gear->price.get(), 1);
  });
  return gearPack || AnyShelfItem(call, account, [&](const LibShopItem& item) {
           return Offers(call.library, item, price, product);
         });
}

bool SellsChests(const Call& call, const Account& account, const LibCurrency& price, int chestId,
                 int count) {
  const LibCurrency chests{.value = count, .type = CHEST, .id = chestId};
  return AnyShelfItem(call, account, [&](const LibShopItem& item) {
    return Offers(call.library, item, &price, chests);
  });
}

bool GivesAway(const Call& call, const Account& account, const LibCurrency& product) {
  return AnyShelfItem(call, account, [&](const LibShopItem& item) {
    return Offers(call.library, item, nullptr, product);
  });
}

}  // namespace qx::local::ShopGoods
