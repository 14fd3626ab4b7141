// The checks of the shop, its offers and the store products.
#include <algorithm>
#include <map>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "pack/meta_checks.h"

namespace qx {
namespace {

// Rarity and visibility decide here; unlike Drawable in the chest checks, dropCoef is not asked
// for, so a unit that no chest drops can still count as sold.
template <class Unit>
bool HasRarity(const List<Ref<Unit>>& units, RarityType rarity) {
  return std::ranges::any_of(
      units, [&](const auto& unit) { return unit->show && unit->rarity == rarity; });
}

// Besides currencies, the daily shop sells only towers and the clan shop only defenders.
void CheckSlotItem(const RecordCheck& check, const LibShopItem& item, ShopItemType unitType) {
  check.AboveZero("weight", item.weight);
  CheckRank(check, "unlockRank", item.unlockRank);
  check.Member("price", item.price, CheckPrice);
  if (item.type == ShopItemType::CURRENCY) {
    check.Member("currency", item.currency, CheckReward);
    // The confirmation of a bought slot shows gold by the amount in its body text, which the slots
    // share with the question of a short balance.
    const bool pricedGold = item.currency && item.currency->type == CurrencyType::GOLD &&
                            item.price && item.price->value > 0;
    // Free gold passes: 100 gold at price 0 is fine, while the same gold for 5 crystals is
    // reported. The null tests above let an item without a currency or a price reach this line.
    check.Expect(!pricedGold, "currency",
                 "is GOLD at a price, whose confirmation has no text for the amount");
  } else if (check.Expect(item.type == unitType, "type",
                          fmt::format("must be CURRENCY or {}", EnumName(unitType)))) {
    check.InRange("towerMin", item.towerMin, 1, item.towerMax);
    // Anything but TOWER is looked up among the defenders, so a third kind of unit would need its
    // own branch.
    const bool sold = unitType == ShopItemType::TOWER
                          ? HasRarity(check.library().towers, item.towerRarity)
                          : HasRarity(check.library().defenders, item.towerRarity);
    check.Expect(sold, "towerRarity",
                 fmt::format("is {}, but no shown unit is", EnumName(item.towerRarity)));
  }
}

// A slot that can come up empty would shift the later ones off their rank locks.
bool AlwaysYields(const Ref<LibShopItem>& item) {
  return item->type == ShopItemType::CURRENCY && item->unlockRank <= 1 && item->currency &&
         item->currency->type != CurrencyType::BUFF;
}

void CheckSlots(const RecordCheck& shop, std::string_view key, const List<Ref<LibShopSlot>>& slots,
                ShopItemType unitType) {
  CheckNotEmpty(shop, key, slots.count());
  shop.Each(key, slots, [&](const RecordCheck& check, const LibShopSlot& slot) {
    CheckRank(check, "unlockRank", slot.unlockRank);
    // One such item in the slot is enough; the others may be locked by rank or be buffs.
    check.Expect(std::ranges::any_of(slot.items, AlwaysYields), "items",
                 "needs a CURRENCY item for rank 1 that is no buff");
    check.Each("items", slot.items, [&](const RecordCheck& inner, const LibShopItem& item) {
      CheckSlotItem(inner, item, unitType);
    });
  });
}

void CheckPacks(const RecordCheck& check, const LibShop& shop) {
  // Gold packs are bought with crystals, so their price is a bare number here, while crystal packs
  // are store products and need a sku.
  check.EachById("shopGolds", "gold pack", shop.shopGolds,
                 [](const RecordCheck& inner, const LibShopGold& pack) {
                   inner.AboveZero("gold", pack.gold);
                   inner.AboveZero("crystalPrice", pack.crystalPrice);
                 });
  check.EachById("shopCrystals", "crystal pack", shop.shopCrystals,
                 [](const RecordCheck& inner, const LibShopCrystal& pack) {
                   inner.AboveZero("crystal", pack.crystal);
                   CheckSkuId(inner, "skuId", pack.skuId);
                 });
  check.EachById("shopGears", "gear pack", shop.shopGears,
                 [](const RecordCheck& inner, const LibShopGear& pack) {
                   inner.Member("currency", pack.currency, CheckReward);
                   inner.Member("price", pack.price, CheckPrice);
                 });
  // Captures the shop because the bonus names one of its crystal packs. The match is by the pack's
  // id and not by its place in the list, so packs can be reordered freely.
  check.Member("firstBuyBonus", shop.firstBuyBonus,
               [&](const RecordCheck& inner, const LibShopFirstBuyBonus& bonus) {
                 const int id = bonus.crystalProductId;
                 inner.Each("currencies", bonus.currencies, CheckReward);
                 inner.Names(
                     "crystalProductId", "crystal pack", id,
                     shop.shopCrystals.Find([id](const auto& pack) { return pack->id == id; }));
               });
}

// The records of chests, avatars and emojis differ only in the name of the id member as far as
// this check goes, so the caller passes a pointer to that member. With chestId it reads
// good.chestId, and the text in idKey makes the finding use the same name.
template <class Good>
void CheckGoods(const RecordCheck& shop, std::string_view key, const List<Ref<Good>>& goods,
                CurrencyType type, std::string_view idKey, std::uint16_t Good::* id) {
  shop.Each(key, goods, [&](const RecordCheck& check, const Good& good) {
    CheckItem(check, idKey, type, good.*id);
    check.Member("price", good.price, CheckPrice);
  });
}

void CheckShop(const RecordCheck& check, const LibShop& shop) {
  CheckCron(check, "refreshCron", shop.refreshCron);
  CheckCron(check, "clanRefreshCron", shop.clanRefreshCron);
  CheckPacks(check, shop);
  CheckSlots(check, "shopSlots", shop.shopSlots, ShopItemType::TOWER);
  CheckSlots(check, "shopClans", shop.shopClans, ShopItemType::DEFENDER);
  CheckGoods(check, "shopChests", shop.shopChests, CurrencyType::CHEST, "chestId",
             &LibShopChest::chestId);
  CheckGoods(check, "shopAvatars", shop.shopAvatars, CurrencyType::AVATAR, "avatarId",
             &LibShopAvatar::avatarId);
  CheckGoods(check, "shopEmojis", shop.shopEmojis, CurrencyType::EMOJI, "emojiId",
             &LibShopEmoji::emojiId);
  check.Each("clanRefreshPricesList", shop.clanRefreshPricesList,
             [](const RecordCheck& inner, const LibShopClanRefresh& refresh) {
               // Other kinds of refresh have no price to check, so currencyPrice may be left unset
               // for them.
               if (refresh.type == ShopClanRefreshType::PRICE) {
                 inner.Member("currencyPrice", refresh.currencyPrice, CheckPrice);
               }
             });
}

void CheckOffer(const RecordCheck& check, const LibOffer& offer) {
  CheckSkuId(check, "skuId", offer.skuId);
  CheckRewards(check, "awards", offer.awards);
  // A second pass over the same list: CheckRewards has made sure that the goods exist and have an
  // amount, and this narrows their types to four. An avatar would pass the first and fail here.
  check.Each("awards", offer.awards, [](const RecordCheck& inner, const LibCurrency& award) {
    using enum CurrencyType;
    inner.Expect(
        award.type == TOWER || award.type == CHEST || award.type == GOLD || award.type == CRYSTAL,
        "type", "must be TOWER, CHEST, GOLD or CRYSTAL");
  });
  // The rank window is checked for special offers alone. A fromRank of 0 counts as 1, so 0 to 0 is
  // reported, because max(0, 1) is 1 and toRank falls short of it, while 0 to 1 passes.
  if (offer.special) {
    CheckRank(check, "fromRank", offer.fromRank);
    check.Expect(offer.toRank >= std::max(offer.fromRank, 1), "toRank",
                 "leaves no rank to show it at");
  }
}

// The first offer slot shows a pack of a tower of the newest rank that unlocked one, and is empty
// for a rank that has none.
void CheckTowerPacks(const RecordCheck& root) {
  const LibraryData& library = root.library();
  // An ordered map, so the findings come out from the lowest rank to the highest, one for each
  // rank however many towers it unlocks.
  std::map<int, bool> packed;
  for (const Ref<LibTowerUnlock>& unlock : library.globals->towerUnlocks) {
    packed.try_emplace(unlock->rank, false);
  }
  for (const Ref<LibOffer>& offer : library.offers) {
    // Special and noob offers do not count towards a rank's pack, nor do inactive ones. The null
    // test comes first because this loop reads the entries itself.
    if (!offer || !offer->active || offer->special || offer->noob) {
      continue;
    }
    for (const Ref<LibCurrency>& award : offer->awards) {
      // The award is tested for null inside the search, so an empty entry finds no unlock and is
      // passed over.
      const auto unlock = library.globals->towerUnlocks.Find([&](const auto& entry) {
        return award && award->type == CurrencyType::TOWER && entry->id == award->id;
      });
      if (unlock) {
        packed[unlock->rank] = true;
      }
    }
  }
  for (const auto& [rank, found] : packed) {
    root.Expect(
        found, "globals.towerUnlocks",
        fmt::format("unlock towers at rank {}, but no active offer holds one of them", rank));
  }
}

}  // namespace

void CheckShopRecords(const RecordCheck& root) {
  const LibraryData& library = root.library();
  root.Member("shop", library.shop, CheckShop);
  root.EachById("offers", "offer", library.offers, CheckOffer);
  // CheckTowerPacks reads the unlocks without a test of its own, so it must not run without the
  // globals.
  if (library.globals) {
    CheckTowerPacks(root);
  }
  root.EachById("skus", "sku", library.skus, [](const RecordCheck& check, const LibSku& sku) {
    // The value comes from GetSku, but the finding names androidSku, the member to fill in.
    check.Expect(!sku.GetSku().isBlank(), "androidSku", "is missing");
  });
  root.Member("promo", library.promo, [](const RecordCheck& check, const LibPromo& promo) {
    check.Member("wobbetReward", promo.wobbetReward, CheckReward);
  });
}

}  // namespace qx
