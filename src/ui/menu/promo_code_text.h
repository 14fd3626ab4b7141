// The form of a promo code: four groups of five letters or digits in upper case, joined by "-",
// as in "AB12C-DE34F-GH56I-JK78L". The entry keeps what is typed in that form.
#pragma once

#include <string>
#include <string_view>

namespace qx::PromoCodeText {

inline constexpr int kGroups = 4;
inline constexpr int kGroupLength = 5;

// The typed `text` in upper case, without other signs, at most the code's length, with "-"
// between the groups. A "-" also follows a group that has just been typed full; `before` is the
// text before this change, so that deleting that "-" is not undone.
std::string Format(std::string_view text, std::string_view before);

// Whether `text` is a whole code in its form.
bool IsComplete(std::string_view text);

}  // namespace qx::PromoCodeText
