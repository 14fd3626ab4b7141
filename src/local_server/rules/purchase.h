// What a real-money purchase gives, once the store has taken the payment. The store's order names
// the goods by the properties that the client gave it.
#pragma once

#include "data/rest/shop.h"
#include "local_server/call.h"

namespace qx {
struct LibraryData;
}

namespace qx::local::Purchase {

// Credits the goods to the order's target, the buyer unless it names another player. False, with
// nothing changed, for an order that names no goods of the game data or an unknown target.
// - A crystal pack gives twice its crystals at its first purchase when sold as doubled, and twice
//   again in a holiday of the server's calendar that doubles crystals.
// - An offer's awards are credited at once and kept for "/shop/getOfferAwards": its chests first,
//   so that the other awards tell the newest totals. Only an offer that a slot could show the
//   player now is sold, once for each renewal of the slots.
// - A PvP pass is sold only after the one that the player holds.
// - Every purchase counts towards the first-buy bonus of the buyer.
bool Credit(Call& call, Account& buyer, const PaymentParameters& order);

// The store's product under which the game data sells the order's goods; empty for goods that it
// does not sell. The developer tools' pass of season 0 is sold only with the cheats on.
std::string StoreProduct(const LibraryData& library, bool cheats, const PaymentParameters& order);

// The awards of a paid offer, which are then forgotten; empty when none is kept.
List<Ref<CurrencyRes>> TakeOfferAwards(Account& account, std::int32_t offerId);

// The first-buy bonus, once, after a purchase and while the game data offers it.
ShopGetFirstBuyBonusRes TakeFirstBuyBonus(Call& call, Account& account);

}  // namespace qx::local::Purchase
