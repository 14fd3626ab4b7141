// A deck of towers in slot order. The player's decks hold the very objects of the collection, so an
// upgrade shows in all of them; the decks of other players and of bots own theirs.
#pragma once

#include "data/player/tower_profile.h"

namespace qx {

struct DeckSaveData;
struct TowerInfo;

inline constexpr int kDeckSize = 5;

struct DeckProfile {
  DeckProfile() = default;
  explicit DeckProfile(List<Ref<TowerProfile>> towers) : towers(std::move(towers)) {}

  List<Ref<TowerProfile>> towers;
};

}  // namespace qx
