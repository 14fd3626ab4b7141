// Decides what comes out of a chest.
#pragma once

#include <vector>

#include "data/meta/lib_currency.h"
#include "local_server/store/account.h"

namespace qx {
class Random;
struct LibChest;
struct LibraryData;
}  // namespace qx

namespace qx::local {

// One opening at the player's rank: gold, crystals, pieces of towers and defenders, and
// cosmetics that the player lacks. Towers come from the chest's own list, else from those unlocked
// at the rank, else from all; defenders from the chest's list, else from all.
std::vector<LibCurrency> RollChest(const LibraryData& library, Random& random,
                                   const Account& account, const LibChest& chest, bool test);

}  // namespace qx::local
