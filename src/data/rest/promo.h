// Promo codes, and the reward of a promotion link.
#pragma once

#include "data/meta/lib_currency.h"
#include "data/rest/currency.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// The values of `PromoCodeActivateRes::resCode`, which travels as a number.
enum class PromoCodeResult : std::int32_t {
  ACTIVATED = 0,
  INVALID = 1,
  EXPIRED = 2,
  ALREADY_ACTIVATED = 3,
};

struct PromoCodeActivateReq : VersionedRequest {
  String promocode;
};
QX_VERSIONED_REQUEST(PromoCodeActivateReq, promocode);

struct PromoCodeActivateRes {
  // Starts as 0, which is `ACTIVATED`, so an answer left at its default is still checked for its
  // rewards.
  std::int32_t resCode = 0;
  List<Ref<CurrencyRes>> rewards;
  // An activated code names what it credited.
  bool HasItsRecords() const {
    // Any other code passes without a look at `rewards`: 2 (`EXPIRED`) is whole even with no list,
    // while 0 passes only if `HaveTheirRecords` accepts the list. The cast is needed because a
    // scoped enum does not convert to a number by itself.
    return resCode != static_cast<std::int32_t>(PromoCodeResult::ACTIVATED) ||
           HaveTheirRecords(rewards);
  }
};
QX_JSON(PromoCodeActivateRes, resCode, rewards);

// Has no request base, so no `requestId`, `userId` or `version` travels with it.
struct PromoCodeGenerateReq {
  String key;
  String description;
  std::int32_t count = 0;
  List<Ref<LibCurrency>> rewards;
  bool expire = false;
  std::int64_t expireDate = 0;
  std::int32_t activateCount = 0;
};
QX_JSON(PromoCodeGenerateReq, key, description, count, rewards, expire, expireDate, activateCount);

struct PromoCodeGenerateRes {
  List<String> promocodes;
  String serie;
  std::int32_t id = 0;
  std::int64_t date = 0;
};
QX_JSON(PromoCodeGenerateRes, promocodes, serie, id, date);

struct PromoWobbetRewardReq : VersionedRequest {};
QX_VERSIONED_REQUEST(PromoWobbetRewardReq);

struct PromoWobbetRewardRes {
  bool reward = false;
};
QX_JSON(PromoWobbetRewardRes, reward);

}  // namespace qx
