// Purchases in the shop, for the game's currencies and for real money.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "data/rest/iap_type.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

struct ShopBuyReq : VersionedRequest {
  bool test = false;
  Ref<LibCurrency> price;
  Ref<LibCurrency> product;
};
QX_VERSIONED_REQUEST(ShopBuyReq, test, price, product);

struct ShopBuyRes {
  bool change = false;
  Ref<LibCurrency> priceCurrency;  // the new balance
  Ref<CurrencyRes> addData;        // the goods, when they were bought
  bool HasItsRecords() const { return !change || IsWhole(addData); }
};
QX_JSON(ShopBuyRes, change, priceCurrency, addData);

struct ShopChestBuyReq : VersionedRequest {
  std::int32_t id = 0;  // a position in `LibShop::shopChests`
  bool test = false;
};
QX_VERSIONED_REQUEST(ShopChestBuyReq, id, test);

struct ShopChestBuyRes {
  Ref<ChestOpenResult> result;  // absent when nothing was bought
  Ref<LibCurrency> currency;
};
QX_JSON(ShopChestBuyRes, result, currency);

struct ShopGoldBuyReq : VersionedRequest {
  std::int32_t id = 0;  // a position in `LibShop::shopGolds`
};
QX_VERSIONED_REQUEST(ShopGoldBuyReq, id);

struct ShopGoldBuyRes {
  bool change = false;
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
};
QX_JSON(ShopGoldBuyRes, change, gold, crystal);

struct ShopGetOfferAwardsReq : UserRequest {
  std::int32_t offerId = 0;
};
QX_USER_REQUEST(ShopGetOfferAwardsReq, offerId);

struct ShopGetOfferAwardsRes {
  List<Ref<CurrencyRes>> awards;
  bool HasItsRecords() const { return HaveTheirRecords(awards); }
};
QX_JSON(ShopGetOfferAwardsRes, awards);

struct ShopGetFirstBuyBonusReq : UserRequest {};
QX_USER_REQUEST(ShopGetFirstBuyBonusReq);

struct ShopGetFirstBuyBonusRes {
  bool firstBuyBonus = false;  // granted by this call
  List<Ref<CurrencyRes>> awards;
  bool HasItsRecords() const { return !firstBuyBonus || HaveTheirRecords(awards); }
};
QX_JSON(ShopGetFirstBuyBonusRes, firstBuyBonus, awards);

// The properties that go to the publisher's platform with a real-money purchase.
struct PaymentParameters {
  String type;  // the name of an `IAPType`
  String userId;
  String targetUserId;  // who receives the goods
  String gameProductId;
  String gameVersion;
  String holiday;
};
QX_JSON(PaymentParameters, type, userId, targetUserId, gameProductId, gameVersion, holiday);

struct PaymentTestReq : UserRequest {
  Ref<PaymentParameters> parameters;
};
QX_USER_REQUEST(PaymentTestReq, parameters);

struct TransactionResult {
  IAPType type{};
  std::int32_t gold = 0;
  std::int32_t crystal = 0;
};
QX_JSON(TransactionResult, type, gold, crystal);

}  // namespace qx
