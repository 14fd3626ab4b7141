// A rich chest result for the popup gallery: gold, crystals, a cosmetic of each kind, a tower of
// each rarity and two defenders, with the collection holding them as after the opening.
#pragma once

#include "engine/base/types.h"

namespace qx {

struct ChestOpenResult;
struct Contexts;
struct LibraryData;

// Loads the game data when the gallery has none yet.
const LibraryData& EnsureLibrary(Contexts& contexts);
Ref<ChestOpenResult> PrepareSampleChestOpen(Contexts& contexts);

}  // namespace qx
