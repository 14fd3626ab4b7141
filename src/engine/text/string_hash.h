// The 32-bit hash by which game data and battle packets name texts, sprites, sounds and effects.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/utf8.h"

namespace qx {

// Takes UTF-8 and hashes its UTF-16 units up to the first zero. The hash of "" is not 0.
constexpr std::int32_t StringHash(std::string_view text) {
  std::uint32_t lanes[2] = {5381, 5381};
  int lane = 0;
  const auto add = [&](std::uint32_t unit) {
    lanes[lane] = (lanes[lane] * 33) ^ unit;
    lane ^= 1;
  };
  while (!text.empty() && text.front() != '\0') {
    const char32_t code = Utf8::Take(text);
    if (code < 0x10000) {
      add(code);
    } else {
      add(0xd800 + ((code - 0x10000) >> 10));
      add(0xdc00 + (code & 0x3ff));
    }
  }
  return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

}  // namespace qx
