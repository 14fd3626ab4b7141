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

namespace {

Action MoveToShop(Contexts& contexts, CurrencyType currency) {
  return [global = &contexts.global, currency] {
    global->ReplaceMoveToShop(currency == CurrencyType::GOLD, currency == CurrencyType::CRYSTAL,
                              /*newClan=*/false, /*newGears=*/false);
  };
}

}  // namespace

void AskToVisitShop(Contexts& contexts, CurrencyType currency) {
  const bool gold = currency == CurrencyType::GOLD;
  SharedUI().dialog->Init({},
                          MoveToShop(contexts, gold ? CurrencyType::GOLD : CurrencyType::CRYSTAL),
                          {}, "str_cosmetics_short_header",
                          gold ? "str_cosmetics_short_gold" : "str_cosmetics_short_crystal",
                          "str_cancel", "str_cosmetics_to_shop", /*isClose=*/true);
}

void AskToBuyInShop(Contexts& contexts, CurrencyType currency) {
  SharedUI().dialog->Init(
      {}, MoveToShop(contexts, currency), {},
      currency == CurrencyType::GOLD ? "str_no_gold_title" : "str_no_crystal_title",
      "str_buy_in_shop_body", "str_no", "str_yes", /*isClose=*/true);
}

}  // namespace qx
