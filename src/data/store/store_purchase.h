// What the store stand-in and the store service beside the game's server say to each other, and
// how the store's receipt reaches the game's server: after a "+" in the purchase properties'
// `gameVersion`, where a version keeps its build metadata, so that the order carries no other field
// than the game's own.
#pragma once

#include <string>
#include <string_view>

#include "data/rest/shop.h"
#include "engine/serial/record.h"

namespace qx {

inline constexpr char kStorePurchasePath[] = "/purchase";

// Posted as JSON to the store service: the store's product and the properties that the game gave
// with the purchase.
struct StorePurchaseReq {
  String productId;
  Ref<PaymentParameters> properties;
};
QX_JSON(StorePurchaseReq, productId, properties);

// The service's answer to a purchase that it has made.
struct StorePurchaseRes {
  String orderId;
  String receipt;
};
QX_JSON(StorePurchaseRes, orderId, receipt);

namespace StoreReceipt {

inline constexpr char kSeparator = '+';

inline std::string Attach(std::string_view version, std::string_view receipt) {
  return std::string(version) + kSeparator + std::string(receipt);
}

// The receipt of a `gameVersion`; empty without one.
inline std::string_view Of(std::string_view gameVersion) {
  const std::size_t separator = gameVersion.rfind(kSeparator);
  return separator == std::string_view::npos ? std::string_view()
                                             : gameVersion.substr(separator + 1);
}

}  // namespace StoreReceipt

}  // namespace qx
