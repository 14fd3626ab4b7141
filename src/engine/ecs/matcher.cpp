/*
 * Tests component sets 64 indices at a time.
 */
#include "engine/ecs/matcher.h"

#include <bit>

namespace qx {

int ComponentMask::Next(int from) const {
  // `(from | 63) + 1` is the first index of the next word: 70 leads to 128.
  for (; from < kCapacity; from = (from | 63) + 1) {
    if (const std::uint64_t rest = words[from >> 6] >> (from & 63)) {
      return from + std::countr_zero(rest);
    }
  }
  return kCapacity;
}

bool ComponentFilter::Matches(const ComponentMask& components) const {
  std::uint64_t anyWanted = 0;
  std::uint64_t anyFound = 0;
  for (int i = 0; i < ComponentMask::kCapacity / 64; ++i) {
    const std::uint64_t present = components.words[i];
    if ((all.words[i] & ~present) || (none.words[i] & present)) {
      return false;
    }
    anyWanted |= any.words[i];
    anyFound |= any.words[i] & present;
  }
  // Judged after the loop, since the component that satisfies `any` may sit in a later word than
  // others it lists.
  return anyFound || !anyWanted;
}

}  // namespace qx
