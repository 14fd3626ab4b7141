/*
 * Answers the client's requests to add, spend and read currency. Additions go through
 * `ClientRewards` together with the source that the request names, while spending goes to
 * `Wallet`, except for a clan reroll, which `ClientRewards` charges. Both give a `CurrencyRes`,
 * which the gold and crystal routes cut down to its change flag and one number.
 */
#include "data/rest/currency.h"

#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/client_rewards.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

// The client decides these rewards, so they are held to what their source gives (see
// `ClientRewards`).
CurrencyRes Add(Call& call, Account& account, const CurrencyAddReq& request) {
  Require(request.currency != nullptr);
  return ClientRewards::Credit(call, account, *request.currency, request.source, request.test);
}

CurrencyRes Minus(Call& call, Account& account, const CurrencyMinusReq& request) {
  Require(request.currency != nullptr);
  if (request.source == reward_source::kClanReroll) {
    return ClientRewards::ChargeClanReroll(call, account, *request.currency);
  }
  return Wallet::Charge(account, *request.currency);
}

// The route fixes the currency, so the request brings only a signed delta and a source.
template <CurrencyType kType>
CurrencyChangeRes Change(Call& call, Account& account, const CurrencyChangeReq& request) {
  // INT32_MIN has no positive counterpart in 32 bits, so `std::abs` could not give its amount.
  Require(request.delta != INT32_MIN);
  // The amount drops the sign, which then picks the direction: -50 charges 50, while 0 goes to
  // `Credit`.
  const LibCurrency amount{.value = std::abs(request.delta), .type = kType};
  const CurrencyRes result = request.delta < 0
                                 ? Wallet::Charge(account, amount)
                                 : ClientRewards::Credit(call, account, amount, request.source);
  return {.change = result.change, .currency = result.currency->value};
}

CurrencyGetRes Get(Call&, Account& account, const CurrencyGetReq&) {
  return {.crystal = MakeCurrency(CurrencyType::CRYSTAL, account.currency->crystal),
          .gold = MakeCurrency(CurrencyType::GOLD, account.currency->gold),
          .gear = MakeCurrency(CurrencyType::GEAR, account.currency->gear)};
}

}  // namespace

void AddCurrencyRoutes(Routes& routes) {
  routes.Add<endpoint::CurrencyAdd>(Add);
  routes.Add<endpoint::CurrencyMinus>(Minus);
  routes.Add<endpoint::ChangeGold>(Change<CurrencyType::GOLD>);
  routes.Add<endpoint::ChangeCrystal>(Change<CurrencyType::CRYSTAL>);
  routes.Add<endpoint::CurrencyGet>(Get);
}

}  // namespace qx::local
