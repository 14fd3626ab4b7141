// The rewards that the client decides: quests, daily bonuses and the free slots of the shop, and
// the purchases from the slots of the daily and the clan shop. The
// protocol leaves them to the client, so the server cannot prove one; it credits only what the game
// data gives for the named source, and no more often than the game data renews it.
#pragma once

#include <vector>

#include "local_server/call.h"
#include "local_server/rules/shop_goods.h"

namespace qx::local::ClientRewards {

// Credits `amount` when the source gives it and has not given it up yet in its period; otherwise
// answers a refusal that changes nothing. With the cheats on, anything is credited.
CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, const String& source,
                   bool test = false);

// Whether one of the slots of the daily or the clan shop has a purchase left in its shelf's
// renewals of the day: a slot holds one item for each roll, free or for a price. A slot that the
// stored save shows holding `product` for `price` unbought has none left once it has been paid in
// the roll that the save names, as after a client gone before it could save the purchase.
bool SlotPurchaseLeft(const Call& call, const Account& account,
                      const std::vector<ShopGoods::Slot>& slots, const LibCurrency* price,
                      const LibCurrency& product);
// Counts a purchase from the first of the slots that has one left; false when none has.
bool TakeSlotPurchase(const Call& call, Account& account, const std::vector<ShopGoods::Slot>& slots,
                      const LibCurrency* price, const LibCurrency& product);

// Counts an opening of `count` free chests `chestId` that a slot of the daily or the clan shop
// gives away, once for each renewal of each slot that holds them, in the same count as the slot's
// takes through `Credit` and its purchases, and once in the roll that the stored save names for a
// slot that it shows holding them; false, counting nothing, past that or when no open slot holds
// them.
bool TakeFreeShopChests(const Call& call, Account& account, int chestId, int count);

// Charges `price` for a re-roll of the clan shop, once for each re-roll that the stored save shows:
// a client gone after the charge but before its save held the new roll asks for the same re-roll
// again at its next start, and is answered as paid without a second charge.
CurrencyRes ChargeClanReroll(const Call& call, Account& account, const LibCurrency& price);

// The save that the account hands back to its client: the stored one, with each slot of the daily
// or the clan shop that it shows unbought marked bought when the slot has been paid in the roll
// that the save names, as for a client gone after the server paid it but before it saved it bought.
List<std::uint8_t> RestoredSave(const Call& call, const Account& account);

// Before the account stores `data` as its save: counts an ads chest that the save shows taken
// anew, which the ads chest's takes may then pay once.
void FollowSave(Account& account, const List<std::uint8_t>& data);

// Counts a support chest opened after its video, which the day's ads chests count with the
// videos that the game data hands out.
void CountSupportChest(Account& account);

}  // namespace qx::local::ClientRewards
