// A seeded pseudo-random generator. The algorithm (SplitMix64) is ours to keep, so a seed gives the
// same numbers on every machine. Not for secrets: see `Crypto::RandomBytes`.
#pragma once

#include <cstdint>
#include <utility>

namespace qx {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : _state(seed) {}

  std::uint64_t NextBits();

  // Uniform in [0, 1).
  float NextFloat();

  // Uniform in [min, max); `min` when the range is empty. Always takes one draw.
  std::int32_t Range(std::int32_t min, std::int32_t max);
  // min + (max - min) * NextFloat(), in single precision.
  float Range(float min, float max);

  // An element of a `List` or a vector. An empty one is an error.
  template <class Items>
  decltype(auto) Pick(Items& items) {
    return items[Index(items.size())];
  }

  template <class Items>
  void Shuffle(Items& items) {
    for (std::size_t left = items.size(); left > 1; --left) {
      std::swap(items[left - 1], items[Index(left)]);
    }
  }

 private:
  std::size_t Index(std::size_t count);

  std::uint64_t _state;
};

}  // namespace qx
