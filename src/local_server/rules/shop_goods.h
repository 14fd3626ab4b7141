// What the shops can sell a player. The client rolls its daily, clan and emotions shops itself, so
// the server cannot know the goods on its shelves; it accepts only a price and goods that a rule of
// the game data can produce at the player's rank.
#pragma once

#include "local_server/call.h"

namespace qx::local::ShopGoods {

// The two shelves whose slots the client rolls. Only the daily shelf locks its slots below their
// unlock rank, as the client shows them.
enum class Shelf { kDaily, kClan };
inline constexpr Shelf kShelves[] = {Shelf::kDaily, Shelf::kClan};

// Whether a slot of the daily or the clan shop, the emotions shop or a gear pack sells `product`
// for `price`. The client takes a free slot of the daily or the clan shop through "/currency/add",
// never here, so a slot sells nothing for no price.
bool Sells(const Call& call, const Account& account, const LibCurrency* price,
           const LibCurrency& product);

// Whether a chest slot of the daily or the clan shop holds `count` chests `chestId` for `price`.
bool SellsChests(const Call& call, const Account& account, const LibCurrency& price, int chestId,
                 int count);

// The number of slots of the shelf.
int SlotCount(const Call& call, Shelf shelf);

// Whether slot `slot` (counted from 1) of the shelf, open at the player's rank, gives `product`
// away.
bool SlotGivesAway(const Call& call, const Account& account, Shelf shelf, int slot,
                   const LibCurrency& product);

}  // namespace qx::local::ShopGoods
