// A chest's result as the server answers it, with nothing in it but a gold total.
#pragma once

#include "data/rest/chest.h"

namespace qx {

// `crystal` is the crystal total, which the result sets too.
inline Ref<ChestOpenResult> GoldChestResult(int gold, int id = 1, int crystal = 0) {
  ChestOpenResult result{.id = id, .count = 1, .goldDelta = 5, .gold = gold};
  result.crystal = crystal;
  result.pieces = result.pieces.Empty();
  result.towers = result.towers.Empty();
  result.dpieces = result.dpieces.Empty();
  result.defenders = result.defenders.Empty();
  result.avatars = result.emojis = result.flags = result.avatarFrames = List<std::int32_t>::Empty();
  return Share(result);
}

}  // namespace qx
