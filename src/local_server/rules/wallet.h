// The one way in which a player gains or pays anything. Results hold new totals, as the client
// expects them; one whose `change` is false has changed nothing.
#pragma once

#include "data/rest/currency.h"
#include "local_server/call.h"

namespace qx::local::Wallet {

// Any kind of currency or item; a chest is opened. `test` lets it hold units still being tested,
// with the cheats on only.
CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, bool test = false);

// Gold, crystals, gear or keys, when the balance covers them.
CurrencyRes Charge(Account& account, const LibCurrency& price);

// The answer to a gain that is refused: it changes nothing, and tells the balance as it stands.
CurrencyRes Refusal(Account& account, const LibCurrency& amount);

// The balance of gold, crystals, gear or keys; null for a kind that has none.
Ref<LibCurrency> Balance(Account& account, CurrencyType type);

}  // namespace qx::local::Wallet
