// The bytes of a text or of a byte array, borrowed for the length of a call.
#pragma once

#include <concepts>
#include <span>
#include <string_view>

#include "engine/base/types.h"

namespace qx {

class ByteView : public std::span<const std::uint8_t> {
 public:
  ByteView() = default;
  ByteView(const std::uint8_t* data, std::size_t size) : span(data, size) {}
  ByteView(span bytes) : span(bytes) {}
  ByteView(const Bytes& bytes) : span(bytes) {}
  ByteView(const List<std::uint8_t>& bytes) : span(bytes.items()) {}
  template <std::convertible_to<std::string_view> Text>
  ByteView(const Text& text) : span(Of(text)) {}

  std::string_view text() const { return {reinterpret_cast<const char*>(data()), size()}; }
  Bytes ToBytes() const { return Bytes(begin(), end()); }

 private:
  static span Of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace qx
