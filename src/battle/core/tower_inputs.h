// The master's answers to what a player asks for. Nothing in a request is trusted; `player` is the
// side of its sender. False when it is refused, as all are outside the game state BATTLE. A refused
// request changes nothing, but a tower of the sender that it drags is sent back to its cell.
#pragma once

#include "data/wire/inputs.h"

namespace qx {

struct Contexts;

namespace TowerInputs {

bool Build(Contexts& contexts, bool player);
bool GradeUp(Contexts& contexts, const InputTowerGradeUpData& input, bool player);
// Any drop of a tower on another.
bool Merge(Contexts& contexts, const InputTowerMergeData& input, bool player);

// The same drop, refused unless it has that very action.
bool Castling(Contexts& contexts, const InputTowerCastlingData& input, bool player);
bool Joker(Contexts& contexts, const InputTowerJokerData& input, bool player);
bool Supplement(Contexts& contexts, const InputTowerSupplementData& input, bool player);
// Always refused: an assassin strikes only as it merges, and this request names no second tower.
bool Assasin(Contexts& contexts, const InputTowerAssasinData& input, bool player);

}  // namespace TowerInputs
}  // namespace qx
