// What the shops can sell a player. The client rolls its daily, clan and emotions shops itself, so
// the server cannot know the goods on its shelves; it accepts only a price and goods that a rule of
// the game data can produce at the player's rank.
#pragma once

#include <vector>

#include "local_server/call.h"

namespace qx::local::ShopGoods {

// The two shelves whose slots the client rolls. Only the daily shelf locks its slots below their
// unlock rank, as the client shows them.
enum class Shelf { kDaily, kClan };
inline constexpr Shelf kShelves[] = {Shelf::kDaily, Shelf::kClan};

// A slot of a shelf, counted from 1 as the client names it.
struct Slot {
  Shelf shelf = Shelf::kDaily;
  int number = 0;
};

// Whether the emotions shop or a gear pack sells `product` for `price`.
bool SellsOffShelf(const Call& call, const LibCurrency* price, const LibCurrency& product);

// The open slots of the daily and the clan shop that can hold `product` for `price`. The client
// takes a free slot through "/currency/add", never here, so no slot sells anything for no price.
// The clan shop holds no buff that the player holds still running.
std::vector<Slot> SlotsSelling(const Call& call, const Account& account, const LibCurrency* price,
                               const LibCurrency& product);

// The number of slots of the shelf.
int SlotCount(const Call& call, Shelf shelf);

// Whether slot `slot` (counted from 1) of the shelf, open at the player's rank, gives `product`
// away.
bool SlotGivesAway(const Call& call, const Account& account, Shelf shelf, int slot,
                   const LibCurrency& product);

}  // namespace qx::local::ShopGoods
