// The goods of every shop tab, and the rules by which the daily, clan and emotions shops are
// rolled.
#pragma once

#include "data/battle/rarity_type.h"
#include "data/meta/lib_currency.h"

namespace qx {

enum class ShopItemType : std::int32_t { CURRENCY = 0, TOWER = 1, DEFENDER = 2 };
QX_ENUM(ShopItemType, CURRENCY, TOWER, DEFENDER);

enum class ShopEmotionsTier : std::int32_t { TIR2 = 0, TIR3 = 1, TIR4 = 2 };
QX_ENUM(ShopEmotionsTier, TIR2, TIR3, TIR4);

// ADD is paid by watching an advertisement.
enum class ShopClanRefreshType : std::int32_t { ADD = 0, PRICE = 1 };
QX_ENUM(ShopClanRefreshType, ADD, PRICE);

struct LibShopChest {
  String name;
  std::uint16_t chestId = 0;
  Ref<LibCurrency> price;
};
QX_JSON(LibShopChest, name, chestId, price);

struct LibShopGold {
  std::int32_t id = 0;
  String name;
  std::int32_t gold = 0;
  std::int32_t crystalPrice = 0;
  std::int32_t icon = 0;
};
QX_JSON(LibShopGold, id, name, gold, crystalPrice, icon);

struct LibShopCrystal {
  std::int32_t id = 0;
  String name;
  std::int32_t title = 0;
  std::int32_t crystal = 0;  // before the first-purchase and holiday multipliers
  std::int32_t bonus = 0;
  std::int32_t skuId = 0;
  std::int32_t icon = 0;
  bool popular = false;
};
QX_JSON(LibShopCrystal, id, name, title, crystal, bonus, skuId, icon, popular);

// A candidate of a slot: either `currency` as it stands, or pieces of a random unit of a rarity.
struct LibShopItem {
  std::int32_t weight = 0;
  ShopItemType type{};
  Ref<LibCurrency> currency;
  RarityType towerRarity{};
  std::int32_t towerMin = 0;
  std::int32_t towerMax = 0;  // inclusive
  Ref<LibCurrency> price;     // of one piece for a unit; a value of 0 means free
  std::int32_t unlockRank = 0;
};
QX_JSON(LibShopItem, weight, type, currency, towerRarity, towerMin, towerMax, price, unlockRank);

struct LibShopSlot {
  std::int32_t unlockRank = 0;
  List<Ref<LibShopItem>> items;
};
QX_JSON(LibShopSlot, unlockRank, items);

struct LibShopAvatar {
  ShopEmotionsTier tier{};
  Ref<LibCurrency> price;
  std::uint16_t avatarId = 0;
};
QX_JSON(LibShopAvatar, tier, price, avatarId);

struct LibShopEmoji {
  ShopEmotionsTier tier{};
  Ref<LibCurrency> price;
  std::uint16_t emojiId = 0;
};
QX_JSON(LibShopEmoji, tier, price, emojiId);

struct LibShopGear {
  std::int32_t id = 0;
  String name;
  std::int32_t title = 0;
  std::int32_t description = 0;
  std::int32_t icon = 0;
  Ref<LibCurrency> currency;
  Ref<LibCurrency> price;
};
QX_JSON(LibShopGear, id, name, title, description, icon, currency, price);

struct LibShopClanRefresh {
  Ref<LibCurrency> currencyPrice;
  ShopClanRefreshType type{};
};
QX_JSON(LibShopClanRefresh, currencyPrice, type);

struct LibShopFirstBuyBonus {
  bool active = false;
  List<Ref<LibCurrency>> currencies;
  std::int32_t crystalProductId = 0;  // the crystal pack that the popup offers
};
QX_JSON(LibShopFirstBuyBonus, active, currencies, crystalProductId);

struct LibShop {
  String refreshCron;
  String clanRefreshCron;
  std::int32_t refreshButtonHours = 0;
  List<Ref<LibShopChest>> shopChests;
  List<Ref<LibShopGold>> shopGolds;
  List<Ref<LibShopCrystal>> shopCrystals;
  List<Ref<LibShopSlot>> shopSlots;
  List<Ref<LibShopAvatar>> shopAvatars;
  List<Ref<LibShopEmoji>> shopEmojis;
  List<Ref<LibShopSlot>> shopClans;
  List<Ref<LibShopGear>> shopGears;
  List<Ref<LibShopClanRefresh>> clanRefreshPricesList;  // by the number of refreshes made
  Ref<LibShopFirstBuyBonus> firstBuyBonus;
};
QX_JSON(LibShop, refreshCron, clanRefreshCron, refreshButtonHours, shopChests, shopGolds,
        shopCrystals, shopSlots, shopAvatars, shopEmojis, shopClans, shopGears,
        clanRefreshPricesList, firstBuyBonus);

}  // namespace qx
