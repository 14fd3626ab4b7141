// Which offers the shop's three offer slots can hold for a player. The client fills the slots
// itself from the game data, so the server sells an offer only when one of the slots could show it
// to the player: as the player was when the client last rolled that slot, or as the player is now.
#pragma once

#include <vector>

#include "local_server/call.h"

namespace qx {
struct LibOffer;
}

namespace qx::local::OfferSlots {

// Which slots could hold the offer, each of the three as its roll saw the player: the tower
// offer of the newest towers that the rank had unlocked, unless bought before; the second slot's
// beginner offers up to rank 3, or else an offer around the player's deck, an older tower or the
// towers owned; the special offer of the player's rank range and the holiday of the special slot's
// roll. An offer that the game data has switched off is never shown.
enum class Slot { kTower, kSecond, kSpecial };
std::vector<Slot> SlotsHolding(const Call& call, const Account& account, const LibOffer& offer);

// Notes a roll of the special and the tower slot when the player's rank has changed since the last
// look, as the client rolls them anew then. Looked at before every request, so that each change of
// rank that a battle result makes is seen.
void FollowSpecialRoll(Account& account);
// Notes the rolls of the tower and the second slot that the client makes when it renews the shop.
void FollowShopRenewal(Account& account);
// The client looks at the running holiday each time it loads the profile, and only then, and rolls
// the slot anew when the holiday has changed: the roll that it holds keeps its holiday until then,
// whatever the server's clock says in between.
void FollowHoliday(const Call& call, Account& account);
// The holiday that the client shows, which it took from its last profile load.
HolidayType ClientHoliday(const Account& account);
// Which roll of the special slot the client holds now: each roll shows one offer, unbought.
std::int32_t SpecialRoll(const Account& account);

}  // namespace qx::local::OfferSlots
