#include "meta/cosmetics/short_balance_question.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_currency.h"
#include "ecs/contexts.h"
#include "ui/framework/localization_text.h"

namespace qx {

std::string PriceText(const LibCurrency& price) {
  switch (price.type) {
    case CurrencyType::GOLD:
      return Localize("str_cosmetics_price_gold", price.value);
    case CurrencyType::CRYSTAL:
      return Localize("str_cosmetics_price_crystal", price.value);
    default:
      return std::to_string(price.value);
  }
}

void AskToVisitShop(Contexts& contexts, CurrencyType currency) {
  const bool gold = currency == CurrencyType::GOLD;
  SharedUI().dialog->Init(
      {},
      [global = &contexts.global, gold] {
        global->ReplaceMoveToShop(gold, !gold, /*newClan=*/false, /*newGears=*/false);
      },
      {}, "str_cosmetics_short_header",
      gold ? "str_cosmetics_short_gold" : "str_cosmetics_short_crystal", "str_cancel",
      "str_cosmetics_to_shop", /*isClose=*/true);
}

}  // namespace qx
