// Bytes as hexadecimal text, for tests that compare them with published or recorded ones.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace qx {

inline std::string ToHex(const Bytes& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += fmt::format("{:02x}", byte);
  }
  return text;
}

inline Bytes FromHex(std::string_view text) {
  Bytes bytes;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16)));
  }
  return bytes;
}

}  // namespace qx
