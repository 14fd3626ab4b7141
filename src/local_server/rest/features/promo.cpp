#include "data/rest/promo.h"

#include <algorithm>
#include <cctype>

#include "data/rest/shop.h"
#include "local_server/backend.h"
#include "local_server/payments/receipts.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/promo_codes.h"
#include "local_server/rules/purchase.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

std::string UpperCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

PromoCodeActivateRes Activate(Call& call, Account& account, const PromoCodeActivateReq& request) {
  PromoCodeActivateRes answer{.rewards = List<Ref<CurrencyRes>>::Empty()};
  const std::string typed = UpperCase(request.promocode);
  const auto codes = PromoCodes();
  const auto code = std::ranges::find(codes, std::string_view(typed), &PromoCode::code);
  const auto result = [&](PromoCodeResult value) {
    answer.resCode = static_cast<std::int32_t>(value);
    return answer;
  };
  if (code == codes.end()) {
    return result(PromoCodeResult::INVALID);
  }
  if (account.promoCodes.Contains(String(typed))) {
    return result(PromoCodeResult::ALREADY_ACTIVATED);
  }
  if (code->expireDate != 0 && code->expireDate <= call.now) {
    return result(PromoCodeResult::EXPIRED);
  }
  account.promoCodes.push_back(String(typed));
  for (const LibCurrency& reward : code->rewards) {
    answer.rewards.push_back(Share(Wallet::Credit(call, account, reward)));
  }
  return result(PromoCodeResult::ACTIVATED);
}

// The confirmation of a real-money order, which the store stand-in sends with the buyer's session
// once the store has made the purchase, before it tells the client. The store's receipt, signed for
// these very properties and for the product that the game data sells the goods under, is credited
// once.
CommandRes ConfirmPayment(Call& call, Account& account, const PaymentTestReq& request) {
  Require(request.parameters != nullptr && request.parameters->userId == account.userId());
  Require(Receipts::Redeem(
      call, Purchase::StoreProduct(call.library, call.backend.cheats, *request.parameters),
      *request.parameters));
  Require(Purchase::Credit(call, account, *request.parameters));
  return kDone;
}

}  // namespace

void AddPromoRoutes(Routes& routes) {
  routes.Add<endpoint::PromoCodeActivate>(Activate);
  routes.Add<endpoint::PaymentTest>(ConfirmPayment);
}

}  // namespace qx::local
