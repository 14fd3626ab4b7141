/*
 * Converts both ways through a bit buffer that is filled from the right and read from its oldest
 * waiting bits. `bits` counts those still waiting; bits already used stay above them and are
 * masked or cast away.
 */
#include "engine/crypto/base64.h"

namespace qx::Base64 {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kDigitBits = 6;
constexpr unsigned kDigitMask = (1 << kDigitBits) - 1;
constexpr std::size_t kGroupLength = 4;

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  unsigned buffer = 0;
  int bits = 0;
  for (const std::uint8_t byte : bytes) {
    buffer = buffer << 8 | byte;
    for (bits += 8; bits >= kDigitBits; bits -= kDigitBits) {
      text += kAlphabet[buffer >> (bits - kDigitBits) & kDigitMask];
    }
  }
  // One leftover byte leaves 2 bits, two leave 4; zeros fill the digit. The byte 0x4D gives "T",
  // then its last bits 01 become 010000, "Q", and padding makes "TQ==".
  if (bits > 0) {
    text += kAlphabet[buffer << (kDigitBits - bits) & kDigitMask];
    text.append(kGroupLength - text.size() % kGroupLength, '=');
  }
  return text;
}

std::optional<Bytes> Decode(std::string_view text) {
  if (text.size() % kGroupLength != 0) {
    return std::nullopt;
  }
  // Drops two padding signs at most. Any other "=" is not in the alphabet and fails below.
  text.remove_suffix(text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);
  Bytes bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (const char letter : text) {
    const std::size_t digit = kAlphabet.find(letter);
    if (digit == kAlphabet.npos) {
      return std::nullopt;
    }
    buffer = buffer << kDigitBits | static_cast<unsigned>(digit);
    bits += kDigitBits;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  return bytes;
}

}  // namespace qx::Base64
