// Vectors, colours and rectangles in 32-bit floats. x runs right and y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace qx {

// A plain value without invariants. The arithmetic returns new vectors; only `+=` and `-=` change
// the one they are called on.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Multiplies per component: (2, 3) * (4, 5) is (8, 15). The scalar product, 23 here, is `Dot`.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  // Compares exactly, without tolerance, so results of different calculations may differ in the
  // last bit.
  constexpr bool operator==(const Vec2&) const = default;

  // Enough for comparing lengths, as it keeps their order and saves the root: (3, 4) gives 25 for
  // a length of 5.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for a vector too short to have a direction.
  Vec2 normalized() const { return magnitude() > 1e-5f ? *this / magnitude() : Vec2{}; }
};

// Whole-number coordinates. Sums and differences must fit in 32 bits, since signed overflow is
// undefined.
struct Vec2Int {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Vec2Int operator+(Vec2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2Int operator-(Vec2Int o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const Vec2Int&) const = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  // Without a second argument the result lies in the plane z = 0.
  static constexpr Vec3 From(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
  static constexpr Vec3 Uniform(float value) { return {value, value, value}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Per component, as for a scale that differs by axis; see `Dot` and `Cross` for the other
  // products.
  constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for a vector too short to have a direction.
  Vec3 normalized() const { return magnitude() > 1e-5f ? *this / magnitude() : Vec3{}; }
};

constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// For unit vectors this is the cosine of the angle between them: 1 when they agree, 0 at a right
// angle, -1 when opposed.
constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters: x cross y gives +z, and swapping the two flips the sign. Parallel vectors
// give zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).magnitude();
}
inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).magnitude();
}

// Channels from 0 to 1. The default is transparent black.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // From 0xRRGGBB.
  static constexpr Color Rgb(std::uint32_t hex) {
    // Each byte is divided by 255, so 0xff8000 gives about (1, 0.502, 0). Bits above the lowest 24
    // are ignored, and alpha is 1.
    return {(hex >> 16 & 0xff) / 255.0f, (hex >> 8 & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Nothing is clamped: white plus white has 2 in each channel, alpha included.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha too; `WithAlpha` is the way to change opacity alone.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
};

// Stored as the lowest corner and a size. The tests below expect a width and height that are not
// negative.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  // `min` must not exceed `max` on either axis. Corners (1, 2) and (4, 6) give a size of 3 by 4;
  // swapped ones give negative sizes, and `Contains` is then false for every point.
  static constexpr Rect FromCorners(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vec2 p) const {
    // The low edges belong to the rectangle and the high ones do not, so a point on the border
    // between two neighbours is in just one: with x 0 and width 10, 0 is inside and 10 is not.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Rectangles that only touch do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    // A rectangle of size zero strictly inside another does overlap it, although it contains no
    // point.
    return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace qx
