// What a battle holds on its board, one line a piece: its kind, its record, its tier or health and
// whose it is. With the cheats on, the server writes it for a client that rejoins, so that a
// journey can hold it beside what that client's screen shows.
#pragma once

#include <string>
#include <vector>

namespace qx {

class GameEntity;
struct Contexts;

namespace BoardPieces {

// Empty for an entity that is no piece: one of no kind on the board, one that is dying or
// destroyed, and a shot that only lands. `localIsPlayer`: the rules' `player` side is the one that
// the line calls "own".
std::string Describe(const Contexts& contexts, const GameEntity& entity, bool localIsPlayer);
// Sorted, so that two boards compare line by line.
std::vector<std::string> Held(const Contexts& contexts, bool localIsPlayer);

}  // namespace BoardPieces
}  // namespace qx
