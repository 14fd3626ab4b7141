/*
 * Turns a posted purchase into a signed receipt within `Poll`, which has `Answer` check the
 * request, give it a new order id and sign it with the backend's key. Nothing is stored here:
 * `Receipts::Redeem` records the order id once the receipt is credited.
 */
#include "local_server/payments/store_service.h"

#include "data/store/store_purchase.h"
#include "engine/crypto/crypto.h"
#include "engine/serial/json.h"
#include "engine/time/clock.h"
#include "local_server/backend.h"
#include "local_server/payments/receipts.h"

namespace qx::local {
namespace {

// Written as 32 hexadecimal digits, the length that `Receipts::Redeem` demands; another size here
// would have every receipt refused.
constexpr std::size_t kOrderIdBytes = 16;

// A purchase names its product, and the game's goods and buyer.
bool IsWhole(const StorePurchaseReq& purchase) {
  const Ref<PaymentParameters>& order = purchase.properties;
  // `targetUserId` and `holiday` may be empty, but are signed all the same.
  return !purchase.productId.empty() && order && !order->type.empty() && !order->userId.empty() &&
         !order->gameProductId.empty();
}

}  // namespace

StoreService::StoreService(Backend& backend, int port) : _backend(backend), _http(port) {}

std::string StoreService::url() const {
  return fmt::format("http://{}:{}{}", kLoopback, _http.port(), kStorePurchasePath);
}

void StoreService::Poll() {
  _http.Poll([this](const HttpCall& request) { return Answer(request); });
}

HttpAnswer StoreService::Answer(const HttpCall& request) {
  if (!request.isPost || request.path != kStorePurchasePath) {
    return {HttpStatus::NotFound};
  }
  const Ref<StorePurchaseReq> purchase = Json::TryRead<StorePurchaseReq>(request.body);
  // `IsWhole` also rules out null `properties`, which are dereferenced for the signature below.
  if (!purchase || !IsWhole(*purchase)) {
    return {HttpStatus::BadRequest};
  }
  // Drawn anew for each request, so the same purchase posted twice yields two receipts, each
  // redeemable once.
  const std::string orderId = Crypto::ToHex(Crypto::RandomBytes(kOrderIdBytes));
  const StorePurchaseRes answer{
      .orderId = orderId,
      .receipt = Receipts::Sign(_backend.receiptKey, purchase->productId, *purchase->properties,
                                orderId, _backend.clock.UnixMilliseconds())};
  return {HttpStatus::Ok, ByteView(Json::Write(answer)).ToBytes()};
}

}  // namespace qx::local
