// Crediting, debiting and reading currencies. Answers hold new totals, never differences.
#pragma once

#include <tuple>

#include "data/meta/lib_currency.h"
#include "data/rest/chest.h"
#include "data/rest/collection.h"
#include "data/rest/request.h"
#include "engine/serial/record.h"

namespace qx {

// The `source` of "/currency/add" for the rewards that the client decides, by which the server
// finds them in the game data: a quest's rewards (followed by the quest's id), a daily bonus and a
// free slot of the shop (followed by the slot's number).
namespace reward_source {
inline constexpr char kQuest[] = "Quest ";
inline constexpr char kDailyBonus[] = "Daily bonus";
inline constexpr char kFreeShopSlot[] = "Shop daily item ";
// The one charge whose source the server reads: a re-roll of the clan shop for a price.
inline constexpr char kClanReroll[] = "Clan Refresh";
}  // namespace reward_source

// What one credit or debit did. Most answers that give a reward nest it.
struct CurrencyRes {
  bool change = false;
  Ref<LibCurrency> currency;  // the new balance, or the item now owned
  Ref<ChestOpenResult> chestOpenResult;
  Ref<TowerAddRes> towerResult;
  Ref<DefenderAddRes> defenderResult;
  // A credit or debit that was made names what it left, which its callers store, and a chest, a
  // tower or a defender credited also what it brought.
  bool HasItsRecords() const {
    if (!change) {
      return true;
    }
    if (!currency) {
      return false;
    }
    switch (currency->type) {
      case CurrencyType::CHEST:
        return chestOpenResult != nullptr;
      case CurrencyType::TOWER:
        return towerResult && towerResult->tower;
      case CurrencyType::DEFENDER:
        return defenderResult && defenderResult->defender;
      default:
        return true;
    }
  }
};
QX_JSON(CurrencyRes, change, currency, chestOpenResult, towerResult, defenderResult);

// A reward given is there, and names what it left.
inline bool IsWhole(const Ref<CurrencyRes>& given) {
  return given && given->HasItsRecords();
}

// A list of rewards given is there, and each of them names what it left.
inline bool HaveTheirRecords(const List<Ref<CurrencyRes>>& given) {
  return !given.isNull() && given.FindIndex([](const Ref<CurrencyRes>& one) {
    return one && !one->HasItsRecords();
  }) < 0;
}

struct CurrencyAddReq : VersionedRequest {
  Ref<LibCurrency> currency;
  String source;
  bool test = false;
};
QX_VERSIONED_REQUEST(CurrencyAddReq, currency, source, test);

struct CurrencyMinusReq : VersionedRequest {
  Ref<LibCurrency> currency;
  String source;
};
QX_VERSIONED_REQUEST(CurrencyMinusReq, currency, source);

struct CurrencyChangeReq : VersionedRequest {
  std::int32_t delta = 0;
  String source;
};
QX_VERSIONED_REQUEST(CurrencyChangeReq, delta, source);

struct CurrencyChangeRes {
  bool change = false;
  std::int32_t currency = 0;
};
QX_JSON(CurrencyChangeRes, change, currency);

struct CurrencyGetReq : UserRequest {};
QX_USER_REQUEST(CurrencyGetReq);

struct CurrencyGetRes {
  Ref<LibCurrency> crystal;
  Ref<LibCurrency> gold;
  Ref<LibCurrency> gear;
  // Every balance is read from it.
  static constexpr std::tuple kRequired{&CurrencyGetRes::crystal, &CurrencyGetRes::gold,
                                        &CurrencyGetRes::gear};
};
QX_JSON(CurrencyGetRes, crystal, gold, gear);

}  // namespace qx
