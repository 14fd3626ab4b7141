// What the player's collection lets a deck hold, for the battles and for the card that other
// players see. The towers and their levels are the server's own; the client only arranges them.
#pragma once

#include <optional>

#include "data/player/tower_info.h"
#include "engine/base/list.h"

namespace qx {
struct LibraryData;
}  // namespace qx

namespace qx::local {

struct Account;

namespace Collection {

// The highest level at which the tower may stand in a deck: the level that the account owns, or
// the tower's first level when that is higher. None when the collection lacks the tower.
std::optional<int> HighestLevel(const Account& account, const LibraryData& library, int towerId);

// Every tower of the deck is of the collection, each once, at a level from 1 up to its highest.
bool HoldsDeck(const Account& account, const LibraryData& library,
               const List<Ref<UserTowerInfo>>& deck);

}  // namespace Collection
}  // namespace qx::local
