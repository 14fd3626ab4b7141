// How figures on the board turn. Angles are degrees, counter-clockwise from +y.
#pragma once

#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace qx {

// 0 for the zero vector.
inline float FacingAngle(Vec2 direction) {
  const Vec2 unit = direction.normalized();
  return std::atan2(-unit.x, unit.y) * kRadToDeg;
}

// Turns the shorter way round; `share` is clamped to 0..1.
inline float LerpAngle(float from, float to, float share) {
  const float turn = to - from - std::floor((to - from) / 360) * 360;
  return from + (turn > 180 ? turn - 360 : turn) * Clamp01(share);
}

}  // namespace qx
