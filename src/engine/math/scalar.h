// The game's arithmetic on 32-bit floats. Conversions to integers are defined for every input:
// they saturate, and NaN gives 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qx {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;

// Cuts the fraction toward zero.
constexpr std::int32_t TruncToInt(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (value != value) {
    return 0;
  }
  return static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
inline float Round(float value) {
  return std::nearbyint(value);
}
inline std::int32_t RoundToInt(float value) {
  return TruncToInt(Round(value));
}
inline std::int32_t FloorToInt(float value) {
  return TruncToInt(std::floor(value));
}
inline std::int32_t CeilToInt(float value) {
  return TruncToInt(std::ceil(value));
}

// Unlike std::clamp it accepts `low` above `high`, as bounds from data may be; `low` wins.
template <class T>
constexpr T Clamp(T value, T low, T high) {
  return value < low ? low : std::min(value, std::max(low, high));
}
constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

template <class T>
constexpr T LerpUnclamped(T from, T to, float t) {
  return from + (to - from) * t;
}
template <class T>
constexpr T Lerp(T from, T to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

// Where `value` lies between the two, from 0 to 1. 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}

inline bool Approximately(float a, float b) {
  const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
  return std::abs(a - b) <= std::max(tolerance, std::numeric_limits<float>::min());
}

}  // namespace qx
