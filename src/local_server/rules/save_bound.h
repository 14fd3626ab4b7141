// How large the profile save that a client uploads may be. What the save lists, the game data
// counts: the decks and their towers, the tutorials, the quests, the slots of the shops, the
// crystal packs, the daily bonuses, the offers and the A/B groups. The largest save that an honest
// client can write holds every list at that count and every number and text at its widest; a save
// may be twice as large, and no larger.
#pragma once

#include <cstddef>

#include "data/rest/profile.h"

namespace qx {
struct LibraryData;
}  // namespace qx

namespace qx::local::SaveBound {

// In bytes of the save's MessagePack.
std::size_t LargestHonest(const LibraryData& library);

// The save's bytes within twice the largest honest save, and a deck of the game data's size, of
// which other players' cards show a copy.
bool Fits(const LibraryData& library, const SaveSetDataReq& save);

}  // namespace qx::local::SaveBound
