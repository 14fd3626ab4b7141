/*
 * Turns a 64-bit state into floats, ranges and indices, one draw of `NextBits` for each, so the
 * order of calls decides which number each caller gets.
 */
#include "engine/math/random.h"

#include <algorithm>

#include "engine/base/error.h"

namespace qx {

std::uint64_t Random::NextBits() {
  std::uint64_t bits = _state += 0x9e3779b97f4a7c15;
  bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
  return bits ^ bits >> 31;
}

float Random::NextFloat() {
  // Only the bits that a float holds: rounding a longer fraction could reach 1.
  return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  // The 64-bit subtraction holds even the widest span, 4294967295. An empty or reversed range gets
  // width 1, whose remainder is 0.
  const std::uint64_t width = std::max<std::int64_t>(std::int64_t{max} - min, 1);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(NextBits() % width));
}

float Random::Range(float min, float max) {
  return min + (max - min) * NextFloat();
}

std::size_t Random::Index(std::size_t count) {
  Check(count > 0, "Nothing to pick from");
  return NextBits() % count;
}

}  // namespace qx
