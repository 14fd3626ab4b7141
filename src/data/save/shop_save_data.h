// The shop's daily goods and the offers in the profile save.
#pragma once

#include "data/meta/lib_currency.h"
#include "engine/serial/record.h"

namespace qx {

// Of the shop or the clan shop.
struct ShopDailyItemSaveData {
  Ref<LibCurrency> product;
  Ref<LibCurrency> price;
  bool buy = false;  // already bought
};
QX_MSGPACK(ShopDailyItemSaveData, product, price, buy);

struct DailyBonusSaveData {
  std::uint16_t id = 0;
  std::int32_t step = 0;  // times taken since the last reset
};
QX_MSGPACK(DailyBonusSaveData, id, step);

struct EmotionsShopItemSaveData {
  Ref<LibCurrency> product;
  Ref<LibCurrency> price;
};
QX_MSGPACK(EmotionsShopItemSaveData, product, price);

struct EmotionsShopSaveData {
  List<Ref<EmotionsShopItemSaveData>> dailyItems;
};
QX_MSGPACK(EmotionsShopSaveData, dailyItems);

struct ShopSaveData {
  List<Ref<ShopDailyItemSaveData>> dailyItems;
  bool refresh = false;  // the daily items were refreshed for an ad
  Ref<EmotionsShopSaveData> emotions;
  List<Ref<ShopDailyItemSaveData>> clanItems;
  std::int32_t clanShopRefresh = 0;        // refreshes so far, which pick the next price
  std::int64_t dailyItemsRefreshDate = 0;  // ticks; when an ad may refresh them again
  List<std::int32_t> crystalBuy;           // ids of the packs bought at least once
  List<Ref<DailyBonusSaveData>> bonusesData;
};
QX_MSGPACK(ShopSaveData, dailyItems, _, refresh, emotions, clanItems, clanShopRefresh,
           dailyItemsRefreshDate, crystalBuy, bonusesData);

// One offer slot of the shop.
struct OfferDisplayed {
  std::int32_t id = 0;
  bool purchased = false;
  bool shown = false;  // analytics have been told
};
QX_MSGPACK(OfferDisplayed, id, purchased, shown);

struct OffersSaveData {
  List<std::int32_t> purchased;            // library ids
  List<Ref<OfferDisplayed>> offersToShow;  // an absent one is an empty slot
};
QX_MSGPACK(OffersSaveData, purchased, offersToShow);

}  // namespace qx
