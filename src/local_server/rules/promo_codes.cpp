/*
 * Serves the accepted codes from one fixed table; an expired code is still listed, so whoever
 * reads the table has to compare its date.
 */
#include "local_server/rules/promo_codes.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// 2026-03-01 00:00 UTC, when the winter code ran out.
constexpr std::int64_t kWinterEnd = 1'772'323'200'000;

}  // namespace

std::span<const PromoCode> PromoCodes() {
  // Static, because the returned span points into this vector after the call.
  static const std::vector<PromoCode> kCodes = {
      {.code = "QRVEX-GOLD-GIFT-2026", .rewards = {{.value = 2000, .type = GOLD}}},
      {.code = "QRVEX-CHST-GIFT-2026",
       .rewards = {{.value = 500, .type = GOLD},
                   {.value = 1, .type = CHEST, .id = 3},
                   {.value = 50, .type = CRYSTAL}}},
      {.code = "QRVEX-WNTR-GIFT-2025",
       .expireDate = kWinterEnd,
       .rewards = {{.value = 100, .type = CRYSTAL}}},
  };
  return kCodes;
}

}  // namespace qx::local
