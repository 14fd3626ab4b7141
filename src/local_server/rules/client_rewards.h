// The rewards that the client decides: quests, daily bonuses and the free slots of the shop. The
// protocol leaves them to the client, so the server cannot prove one; it credits only what the game
// data gives for the named source, and no more often than the game data renews it.
#pragma once

#include "local_server/call.h"

namespace qx::local::ClientRewards {

// Credits `amount` when the source gives it and has not given it up yet in its period; otherwise
// answers a refusal that changes nothing. With the cheats on, anything is credited.
CurrencyRes Credit(Call& call, Account& account, const LibCurrency& amount, const String& source,
                   bool test = false);

// Counts an opening of `count` free chests `chestId` that a slot of the daily or the clan shop
// gives away, once for each renewal of each slot that holds them; false, counting nothing, past
// that or when no open slot holds them.
bool TakeFreeShopChests(const Call& call, Account& account, int chestId, int count);

}  // namespace qx::local::ClientRewards
