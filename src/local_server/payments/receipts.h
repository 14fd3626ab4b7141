// The store's receipts. The store service signs each purchase that it makes with a key of the
// server's settings, which no client ever holds, and the server credits a real-money order only
// for a receipt that it signed for exactly that order, and each receipt once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/rest/shop.h"

namespace qx::local {

class Call;

namespace Receipts {

inline constexpr char kSettingsFile[] = "settings.json";

// The key of the settings file in `dataDir`, which the first start writes with a new one. A file
// without a usable key is a `PathError` of it, and is left as it is, since a key made anew would
// disown the receipts of the old.
std::string LoadKey(const std::string& dataDir);

// The receipt of a purchase of the store's `product` that the store made at `time` (Unix
// milliseconds) under `orderId`, for the goods, the buyer and the target that the properties name.
std::string Sign(std::string_view key, std::string_view product, const PaymentParameters& order,
                 std::string_view orderId, std::int64_t time);

// True once for each receipt that the key signed for `order` as a purchase of `product`, which is
// then kept as credited in the call's transaction. False for a receipt that is missing, forged,
// for another product or other properties, or credited before.
bool Redeem(Call& call, std::string_view product, const PaymentParameters& order);

}  // namespace Receipts

}  // namespace qx::local
