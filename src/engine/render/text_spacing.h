// Where texts that would cover each other on the screen go instead, such as the numbers over a
// bunch of monsters: each keeps its place unless another text or an area kept clear is in its way.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace qx {

namespace TextSpacing {

// A text to place, in pixels. One with a reach gives way to the others when it would have to move
// further than that from its place, and is then not shown; one without it is always shown.
struct Placing {
  Rect bounds;
  std::optional<float> reach;
};

// How far each of `texts` moves up the screen (down when negative), in pixels, or nothing for one
// that gives way. Those that are always shown are placed first, so that a crowd of the others
// moves around them. Among each kind the lowest goes first and keeps its place; each next one
// moves the shorter way, up on a tie, until it clears those placed before it and every area of
// `clear` by `gap`: by its x beside them, so that two numbers side by side never read as one, and
// by its y above or below them.
std::vector<std::optional<float>> SpaceApart(const std::vector<Placing>& texts,
                                             const std::vector<Rect>& clear, Vec2 gap);

}  // namespace TextSpacing
}  // namespace qx
