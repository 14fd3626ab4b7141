// Where texts that would cover each other on the screen go instead, such as the numbers over a
// bunch of monsters: each keeps its place unless another text or an area kept clear is in its way.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace qx {

namespace TextSpacing {

// How far each of `texts` moves up the screen (down when negative), in pixels. The lowest goes
// first and keeps its place; each next one moves the shorter way, up on a tie, until it clears
// those placed before it and every area of `clear` by `gap`.
std::vector<float> SpaceApart(const std::vector<Rect>& texts, const std::vector<Rect>& clear,
                              float gap);

}  // namespace TextSpacing
}  // namespace qx
