// The one-time bonus for a player's first real-money purchase. The server decides whether it is
// due and credits it; the client asks after each purchase until it has it, and shows its rewards.
#pragma once

#include "data/rest/iap_type.h"

namespace qx {

struct Contexts;
struct LibShopCrystal;

namespace ShopExtension {

// Asks the server for the bonus, unless the player has it. Called after every real-money
// purchase that succeeded, after every clan premium purchase, and at the main menu's start after
// a purchase whose bonus is still open.
void CheckFirstBuyBonus(Contexts& contexts);
// Whether the bonus is still to be earned: the game has one and the player has not received it.
// The shop's block and the battle tab's button show while this holds.
bool IsFirstBuyBonusOpen(const Contexts& contexts);
// A crystal pack counts double until the player has bought it once.
IAPType CrystalPurchaseType(const Contexts& contexts, const LibShopCrystal& pack);

}  // namespace ShopExtension
}  // namespace qx
