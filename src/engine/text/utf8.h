// Reading and writing UTF-8 by characters. Broken input reads as the replacement character.
#pragma once

#include <string>
#include <string_view>

namespace qx::Utf8 {

inline constexpr char32_t kReplacement = 0xfffd;

constexpr bool IsContinuation(char byte) {
  return (byte & 0xc0) == 0x80;
}

// Removes the first character from a text that is not empty, and returns it.
constexpr char32_t Take(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) {
    return lead;
  }
  if (lead < 0xc2 || lead > 0xf4) {
    return kReplacement;
  }
  const int following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
  char32_t code = lead & (0x3f >> following);
  for (int i = 0; i < following; ++i) {
    if (text.empty() || !IsContinuation(text.front())) {
      return kReplacement;
    }
    code = code << 6 | (text.front() & 0x3f);
    text.remove_prefix(1);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  return code < kSmallest[following] || code > 0x10ffff || surrogate ? kReplacement : code;
}

// The number of characters.
constexpr int Length(std::string_view text) {
  int length = 0;
  for (; !text.empty(); ++length) {
    Take(text);
  }
  return length;
}

// The first `count` characters.
constexpr std::string_view Prefix(std::string_view text, int count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) {
    Take(rest);
  }
  return text.substr(0, text.size() - rest.size());
}

inline void Append(std::string& text, char32_t code) {
  constexpr unsigned kLeads[] = {0x00, 0xc0, 0xe0, 0xf0};
  const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  text += static_cast<char>(kLeads[following] | code >> (6 * following));
  for (int i = following - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3f));
  }
}

}  // namespace qx::Utf8
