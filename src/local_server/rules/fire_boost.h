// The fire boost of PvP and that of co-op. A rewarded video switches one on until the next battle
// of its mode has paid it, at most `maxFireVideo` times between two day refreshes.
#pragma once

#include "data/battle/battle_type.h"
#include "local_server/store/account.h"

namespace qx {
struct LibraryData;
}

namespace qx::local::FireBoost {

// Whether the boost is on afterwards. One that is on already uses no video.
bool Activate(const LibraryData& library, Account& account, BattleType mode);

// When the client renews its day.
void ResetVideos(Account& account);

}  // namespace qx::local::FireBoost
