// Which offers the shop's three offer slots can hold for a player. The client fills the slots
// itself from the game data, so the server sells an offer only when one of the slots could show it
// to the player now.
#pragma once

#include "local_server/call.h"

namespace qx {
struct LibOffer;
}

namespace qx::local::OfferSlots {

// Whether a slot could hold the offer: the tower offer of the newest towers that the rank has
// unlocked, unless bought before; the second slot's beginner offers up to rank 3, or else an offer
// around the player's deck, an older tower or the towers owned; the special offer of the player's
// rank range and the holiday of the special slot's roll. An offer that the game data has switched
// off is never shown.
bool MayHold(const Call& call, const Account& account, const LibOffer& offer);

// Notes a roll of the special slot when the player's rank has changed since the last look, as the
// client rolls the slot anew then. Looked at before every request, so that each change of rank
// that a battle result makes is seen.
void FollowSpecialRoll(Account& account);
// The client looks at the running holiday each time it loads the profile, and only then, and rolls
// the slot anew when the holiday has changed: the roll that it holds keeps its holiday until then,
// whatever the server's clock says in between.
void FollowHoliday(const Call& call, Account& account);
// Which roll of the special slot the client holds now: each roll shows one offer, unbought.
std::int32_t SpecialRoll(const Account& account);

}  // namespace qx::local::OfferSlots
