// The question that offers the shop when the balance is short of a price.
#pragma once

#include <cstdint>

namespace qx {

struct Contexts;
enum class CurrencyType : std::int32_t;

// Every purchase for gold or crystals asks it when the balance is short ("Not enough gold", "Not
// enough crystals"); its yes opens the shop at the gold or the crystals.
void AskToBuyInShop(Contexts& contexts, CurrencyType currency);

}  // namespace qx
