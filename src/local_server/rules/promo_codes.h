// The promo codes that this server accepts, each once for each player. They have the form that the
// client's entry takes: 20 characters, groups of five, four, four and four letters or digits,
// joined by "-".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/meta/lib_currency.h"

namespace qx::local {

struct PromoCode {
  std::string_view code;        // as typed, in upper case
  std::int64_t expireDate = 0;  // Unix milliseconds; 0 for a code that never expires
  std::vector<LibCurrency> rewards;
};

std::span<const PromoCode> PromoCodes();

}  // namespace qx::local
