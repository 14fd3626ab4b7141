/*
 * Opens the shared dialog with a title for the currency that is short, and has its yes ask the
 * global context for a move to the shop.
 */
#include "meta/cosmetics/short_balance_question.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/meta/lib_currency.h"
#include "ecs/contexts.h"
#include "ui/framework/localization_text.h"

namespace qx {

namespace {

Action MoveToShop(Contexts& contexts, CurrencyType currency) {
  // Holds a pointer to the global context, not a copy, so the contexts have to outlive the dialog.
  return [global = &contexts.global, currency] {
    global->ReplaceMoveToShop(currency == CurrencyType::GOLD, currency == CurrencyType::CRYSTAL,
                              /*newClan=*/false, /*newGears=*/false);
  };
}

}  // namespace

void AskToBuyInShop(Contexts& contexts, CurrencyType currency) {
  SharedUI().dialog->Init(
      {}, MoveToShop(contexts, currency), {},
      currency == CurrencyType::GOLD ? "str_no_gold_title" : "str_no_crystal_title",
      "str_buy_in_shop_body", "str_no", "str_yes", /*isClose=*/true);
}

}  // namespace qx
