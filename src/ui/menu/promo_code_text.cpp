#include "ui/menu/promo_code_text.h"

#include <numeric>

namespace qx::PromoCodeText {
namespace {

constexpr char kSeparator = '-';
constexpr int kCodeSigns = std::accumulate(kGroupLengths.begin(), kGroupLengths.end(), 0);
static_assert(kCodeSigns + std::ssize(kGroupLengths) - 1 == kCodeLength);

bool IsCodeSign(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether a group ends after this many signs; the last group is not followed by a "-".
bool EndsInnerGroup(int signs) {
  int end = 0;
  for (int group = 0; group + 1 < std::ssize(kGroupLengths); ++group) {
    end += kGroupLengths[group];
    if (signs == end) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Format(std::string_view text, std::string_view before) {
  std::string code;
  int signs = 0;
  for (const char typed : text) {
    const char c = UpperAscii(typed);
    if (!IsCodeSign(c) || signs == kCodeSigns) {
      continue;
    }
    if (signs > 0 && EndsInnerGroup(signs)) {
      code += kSeparator;
    }
    code += c;
    ++signs;
  }
  const bool grew = text.size() > before.size();
  if (grew && EndsInnerGroup(signs)) {
    code += kSeparator;
  }
  return code;
}

bool IsComplete(std::string_view text) {
  // A whole code is its own form: nothing to drop, to raise or to move.
  return std::ssize(text) == kCodeLength && Format(text, text) == text;
}

}  // namespace qx::PromoCodeText
