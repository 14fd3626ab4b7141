// A player of the game's own battles: the default board and deck at their start levels.
#pragma once

#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/player/player_info.h"

namespace qx {

inline Ref<PlayerInfo> StarterPlayer(const LibraryData& library) {
  auto info = MakeRef<PlayerInfo>();
  info->boardId = library.globals->defaultBoard;
  info->critDamage = library.globals->startCritDamage;
  info->deckProfile = MakeRef<DeckProfile>();
  for (const int id : library.globals->defaultDeck) {
    info->deckProfile->towers.push_back(MakeRef<TowerProfile>(library.GetTower(id)));
  }
  return info;
}

}  // namespace qx
