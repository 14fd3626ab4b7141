// Decides what comes out of a chest.
#pragma once

#include <vector>

#include "data/meta/lib_currency.h"
#include "local_server/call.h"

namespace qx {
struct LibChest;
}

namespace qx::local {

// One opening at the player's rank. Its cosmetics are ones that the player lacks.
std::vector<LibCurrency> RollChest(Call& call, const Account& account, const LibChest& chest,
                                   bool test);

}  // namespace qx::local
