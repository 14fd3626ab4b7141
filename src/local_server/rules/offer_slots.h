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

// Notes the first rolls of the slots, as the player is now, for an account that has none.
void StartRolls(Account& account);
// The rank that an answer tells the client, which rolls the special and the tower slot anew when it
// differs from the one that the client held, as the client does. The first profile load of a run of
// the client, after a change of rank while it was closed, rolls nothing: its slots stay as the
// last roll drew them.
void FollowClientRank(Account& account, std::int32_t rank);
// A new session's client has not yet loaded the profile.
void ForgetClientRank(Account& account);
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
