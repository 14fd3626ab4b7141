// What the shops can sell a player. The client rolls its daily, clan and emotions shops itself, so
// the server cannot know the goods on its shelves; it accepts only a price and goods that a rule of
// the game data can produce at the player's rank.
#pragma once

#include "local_server/call.h"

namespace qx::local::ShopGoods {

// Whether a slot of the daily or the clan shop, the emotions shop or a gear pack sells `product`
// for `price` (null for a free item).
bool Sells(const Call& call, const Account& account, const LibCurrency* price,
           const LibCurrency& product);

// Whether a chest slot of the daily or the clan shop holds `count` chests `chestId` for `price`.
bool SellsChests(const Call& call, const Account& account, const LibCurrency& price, int chestId,
                 int count);

// Whether a slot of the daily or the clan shop gives `product` away.
bool GivesAway(const Call& call, const Account& account, const LibCurrency& product);

}  // namespace qx::local::ShopGoods
