// What is sold for real money: the store products, and the bundles of the shop's three offer slots.
#pragma once

#include "data/meta/lib_holiday.h"

namespace qx {

enum class OfferTierType : std::int32_t { TIR2 = 0, TIR5 = 1, TIR10 = 2, TIR20 = 3 };
QX_ENUM(OfferTierType, TIR2, TIR5, TIR10, TIR20);

struct LibSku {
  std::int32_t id = 0;
  String name;
  String androidSku;
  String iosSku;

  // The product id in the store of the running platform.
  const String& GetSku() const { return androidSku; }
};
QX_JSON(LibSku, id, name, androidSku, iosSku);

struct LibOffer {
  String name;
  std::int32_t id = 0;
  List<Ref<LibCurrency>> awards;
  std::int32_t skuId = 0;
  std::int32_t title = 0;
  std::int32_t benefit = 0;
  std::int32_t backImage = 0;
  std::int32_t popupBackImage = 0;
  bool active = false;
  OfferTierType tier{};
  bool noob = false;  // for players up to rank 3
  bool hideChestRewards = false;
  bool alwaysDetails = false;
  bool special = false;  // for the third slot, within the ranks and the holiday below
  std::int32_t fromRank = 0;
  std::int32_t toRank = 0;
  HolidayType holiday{};
};
QX_JSON(LibOffer, name, id, awards, skuId, title, benefit, backImage, popupBackImage, active, tier,
        noob, hideChestRewards, alwaysDetails, special, fromRank, toRank, holiday);

}  // namespace qx
