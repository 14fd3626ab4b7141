// What the cosmetics screens and the shop say about prices: a price in words, and the question that
// offers the shop when the balance is short of one.
#pragma once

#include <string>

namespace qx {

struct Contexts;
struct LibCurrency;
enum class CurrencyType : std::int32_t;

// "5000 gold", "400 crystals".
std::string PriceText(const LibCurrency& price);

// Its yes opens the shop at the gold or the crystals.
void AskToVisitShop(Contexts& contexts, CurrencyType currency);
// The same in the words of a purchase ("Not enough gold", "Not enough crystals").
void AskToBuyInShop(Contexts& contexts, CurrencyType currency);

}  // namespace qx
