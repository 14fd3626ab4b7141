// A flat transform, usually from a graphic's own units to screen pixels.
#pragma once

#include <cmath>

#include "engine/math/vector.h"

namespace qx {

struct Affine2 {
  Vec2 right{1, 0};
  Vec2 up{0, 1};
  Vec2 origin;

  static constexpr Affine2 Place(Vec2 origin, float scale = 1) {
    return {{scale, 0}, {0, scale}, origin};
  }
  // Maps the unit square onto a rectangle.
  static constexpr Affine2 Onto(const Rect& rect) {
    return {{rect.width, 0}, {0, rect.height}, rect.min()};
  }
  // Counter-clockwise.
  static Affine2 Turn(float radians) {
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    return {{cos, sin}, {-sin, cos}, {}};
  }

  constexpr Vec2 Direction(Vec2 v) const { return right * v.x + up * v.y; }
  constexpr Vec2 Point(Vec2 p) const { return origin + Direction(p); }
  // `inner` first, then this.
  constexpr Affine2 operator*(const Affine2& inner) const {
    return {Direction(inner.right), Direction(inner.up), Point(inner.origin)};
  }

  constexpr float determinant() const { return right.x * up.y - right.y * up.x; }
  // Not finite when the determinant is 0.
  constexpr Affine2 Inverse() const {
    const Affine2 linear{Vec2{up.y, -right.y} / determinant(),
                         Vec2{-up.x, right.x} / determinant()};
    return {linear.right, linear.up, -linear.Direction(origin)};
  }

  // The box around the transformed unit square.
  Rect bounds() const {
    const Vec2 size{std::abs(right.x) + std::abs(up.x), std::abs(right.y) + std::abs(up.y)};
    const Vec2 min = origin + (right + up - size) / 2;
    return {min.x, min.y, size.x, size.y};
  }
};

}  // namespace qx
