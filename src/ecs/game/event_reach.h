// What of the battle one of the server's events changes or reads, as far as the order of a step's
// events on a client can matter: the entities that it names, the board cells that it names or that
// its towers stand on, the boards of which it touches some towers or every one, and the waves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace qx {

// One bit for each side of the battle.
enum class Boards : std::uint8_t { NONE = 0, PLAYER = 1, ENEMY = 2, BOTH = 3 };

constexpr Boards BoardOf(bool player) {
  return player ? Boards::PLAYER : Boards::ENEMY;
}

constexpr Boards operator|(Boards a, Boards b) {
  return static_cast<Boards>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool Overlap(Boards a, Boards b) {
  return (static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)) != 0;
}

struct BoardCell {
  bool player = false;
  Vec2Int cell;

  constexpr bool operator==(const BoardCell&) const = default;
};

struct EventReach {
  std::vector<int> nids;
  std::vector<BoardCell> cells;
  // Boards of which it changes or reads a tower, a shot, a path object or a special cell.
  Boards someOf = Boards::NONE;
  // Boards whose every tower it changes, or whose layout it reads: a new wave lifts every silence
  // and a grade raises the stats of a kind, and both then work out the neighbours' buffs anew.
  Boards wholeOf = Boards::NONE;
  // The waves' counters and times, the multipliers and the wait for a clear board.
  bool waves = false;
};

}  // namespace qx
