// The arithmetic of the PvP rank track: which step the player's points reach, how far the fill runs
// past it, which pass a paid reward needs and which pass page the track offers at a scroll
// position. Everything here reads only the game data and the numbers it is given.
#pragma once

#include <optional>

namespace qx {

struct LibPvP;

namespace RankTrack {

// The last step whose points are at most `bound`, searching from the first and stopping at the
// first step above it; -1 when the first step is above it already.
int LastStepAtOrBelow(const LibPvP& pvp, int bound);

// The share of the way from the reached step to the next one. Below the first step it runs from
// the middle of nothing to the middle of the first cell; past the last one, a cell a thousand
// points.
float Delta(const LibPvP& pvp, int reached, int points);

// Whether the paid reward of a step at these points is open to a player who owns `passes` passes.
// A step below every pass needs none.
bool PassOwned(const LibPvP& pvp, int passes, int stepPoints);

// The pass whose stretch holds these points, or -1 when they lie below the first pass.
int PassAt(const LibPvP& pvp, int points);

// The pass page that the track shows while `first` is its first visible step: the one that holds
// the third visible step, or the first page when none holds it.
int TicketOfFirstStep(const LibPvP& pvp, int first);

// The step to put at the view's left edge so that the page of the first pass not bought (the one
// after the `passes` bought) is offered: five steps before the next pass's stretch begins. -1 for
// the track's start; none when no pass follows the one to buy.
std::optional<int> FirstStepShowingPassToBuy(const LibPvP& pvp, int passes);

}  // namespace RankTrack
}  // namespace qx
