#include "ui/menu/promo_code_text.h"

namespace qx::PromoCodeText {
namespace {

constexpr char kSeparator = '-';
constexpr int kCodeSigns = kGroups * kGroupLength;

bool IsCodeSign(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string Format(std::string_view text, std::string_view before) {
  std::string signs;
  for (const char typed : text) {
    const char c = UpperAscii(typed);
    if (IsCodeSign(c) && std::ssize(signs) < kCodeSigns) {
      signs += c;
    }
  }
  std::string code;
  for (int i = 0; i < std::ssize(signs); ++i) {
    if (i > 0 && i % kGroupLength == 0) {
      code += kSeparator;
    }
    code += signs[i];
  }
  const int count = static_cast<int>(signs.size());
  const bool grew = text.size() > before.size();
  if (grew && count > 0 && count < kCodeSigns && count % kGroupLength == 0) {
    code += kSeparator;
  }
  return code;
}

bool IsComplete(std::string_view text) {
  if (std::ssize(text) != kCodeSigns + kGroups - 1) {
    return false;
  }
  for (int i = 0; i < std::ssize(text); ++i) {
    const bool separatorPlace = (i + 1) % (kGroupLength + 1) == 0;
    if (separatorPlace ? text[i] != kSeparator : !IsCodeSign(text[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace qx::PromoCodeText
