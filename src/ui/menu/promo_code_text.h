// The form of a promo code: 20 characters, a group of five letters or digits in upper case and
// three of four, joined by "-", as in "AB12C-DE34-FG56-HJ78". The entry keeps what is typed in that
// form: a "-" follows the 5th, the 10th and the 15th character.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qx::PromoCodeText {

inline constexpr std::array kGroupLengths = {5, 4, 4, 4};
inline constexpr int kCodeLength = 20;  // with its "-"

// The typed `text` in upper case, without other signs, at most the code's length, with "-"
// between the groups. A "-" also follows a group that has just been typed full; `before` is the
// text before this change, so that deleting that "-" is not undone.
std::string Format(std::string_view text, std::string_view before);

// Whether `text` is a whole code in its form.
bool IsComplete(std::string_view text);

}  // namespace qx::PromoCodeText
