/*
 * Fills patterns such as "{0,8:F2}" with numbers and texts, working on decimal digits. `Format`
 * finds the placeholders, and `Fill` picks the argument and pads its text. `FormatArg::ToString`
 * turns a finite number into a `Decimal`, for which `WriteNumber` tries a standard letter, then a
 * picture, and falls back on the general form. `Write` rounds the digits and lays them out. A
 * placeholder that cannot be filled stays in the text as it stands.
 */
#include "engine/text/format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/core.h>

#include "engine/text/text.h"
#include "engine/text/utf8.h"

namespace qx {
namespace {

// The significant digits kept of each type. The float nearest to 0.1 is about 0.1000000015, and 7
// digits bring it back to 0.1.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kIntegerDigits = 19;
constexpr int kSmallestPlainExponent = -4;
constexpr int kMaxWidth = 99;

// The number 0.digits x 10^point. Rounding works on these digits, so that 1.005 gives 1.01 although
// the nearest float lies just below it.
struct Decimal {
  bool negative = false;
  std::string digits;
  // The digits "125" with point 1 are 1.25, and with point -1 they are 0.0125. Zero has no digits
  // and point 0.
  int point = 0;

  int size() const { return static_cast<int>(digits.size()); }
  // Places outside the digits read as zeros, so callers can pad on both sides without checks.
  char Digit(int index) const { return index >= 0 && index < size() ? digits[index] : '0'; }

  void DropTrailingZeros() {
    digits.erase(digits.find_last_not_of('0') + 1);
    // Zero loses its sign here too, so that no "-0" is written.
    if (digits.empty()) {
      *this = {};
    }
  }

  void Round(int decimals) {
    // The count of digits that stay, negative when the number is far below the last decimal. For
    // 1.005 to two decimals, the digits "1005" with point 1 keep 3; the next is 5, so "100"
    // becomes "101", which is 1.01.
    const int kept = point + decimals;
    const bool up = Digit(kept) >= '5';
    digits.resize(std::clamp(kept, 0, size()));
    if (up) {
      // A 9 that is rounded up turns into a zero, which is dropped, and carries to the digit
      // before it. When none is left, a new first digit is needed: 9.99 to one decimal becomes "1"
      // with point 2, which is 10.
      digits.erase(digits.find_last_not_of('9') + 1);
      if (digits.empty()) {
        digits = "0";
        ++point;
      }
      ++digits.back();
    }
    DropTrailingZeros();
  }
};

Decimal ToDecimal(std::int64_t value) {
  // The sign is cut from the text, since negating the smallest integer would overflow.
  Decimal number{value < 0, std::to_string(value).substr(value < 0 ? 1 : 0)};
  // The point is set while the zeros are still there: 120 becomes "12" with point 3.
  number.point = number.size();
  number.DropTrailingZeros();
  return number;
}

Decimal ToDecimal(double value, int precision) {
  const auto parts = Text::Split(fmt::format("{:.{}e}", std::abs(value), precision - 1), 'e');
  // The exponent counts from behind the first digit but `point` from before it, hence the 1:
  // 5.0e-02 gives "5" with point -1.
  Decimal number{value < 0, Text::Replace(parts[0], ".", ""), *Text::ParseInt(parts[1]) + 1};
  number.DropTrailingZeros();
  return number;
}

struct Layout {
  int minWhole = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
  std::string_view prefix;
  std::string_view suffix;
};

std::string Write(Decimal number, const Layout& layout) {
  // Rounding comes first, as it can add a whole digit or leave zero: -0.004 with "F2" gives
  // "0.00".
  number.Round(layout.maxDecimals);
  std::string text = number.negative ? "-" : "";
  text += layout.prefix;
  // `left` counts the whole places still to write. The number 5 with "D3" starts at 3, reads two
  // places before its digits as zeros and gives "005".
  for (int left = std::max(number.point, layout.minWhole); left > 0; --left) {
    text += number.Digit(number.point - left);
    if (layout.grouped && left > 1 && left % 3 == 1) {
      text += ',';
    }
  }
  const int decimals = std::max(layout.minDecimals, number.size() - number.point);
  if (decimals > 0) {
    text += '.';
  }
  for (int i = 0; i < decimals; ++i) {
    text += number.Digit(number.point + i);
  }
  return text.append(layout.suffix);
}

std::string WriteGeneral(Decimal number, int precision) {
  // Plain numbers have at most `precision` + 3 decimals, at exponent -4, so this limit of
  // `precision` + 4 rounds none away.
  const Layout everyDigit{.maxDecimals = precision - kSmallestPlainExponent};
  const int exponent = number.point - 1;
  if (exponent >= kSmallestPlainExponent && exponent < precision) {
    return Write(number, everyDigit);
  }
  // Puts one digit before the point, so that 0.00001 gives "1E-05".
  number.point = 1;
  return fmt::format("{}E{:+03}", Write(number, everyDigit), exponent);
}

// A letter with an optional count, such as "F2".
std::optional<Layout> StandardLayout(std::string_view format) {
  const auto count = Text::ParseInt(format.substr(1));
  // A missing count compares below 0, so a tail that is no number is refused and the format is
  // tried as a picture.
  if (format.size() > 1 && !(count >= 0 && count <= kMaxWidth)) {
    return std::nullopt;
  }
  const std::string letter = Text::ToUpper(format.substr(0, 1));
  if (letter == "F" || letter == "N") {
    const int decimals = count.value_or(2);
    return Layout{.minDecimals = decimals, .maxDecimals = decimals, .grouped = letter == "N"};
  }
  if (letter == "D") {
    return Layout{.minWhole = std::max(count.value_or(1), 1)};
  }
  return std::nullopt;
}

// A picture of the number, such as "0.##".
std::optional<Layout> PictureLayout(std::string_view format) {
  if (format.find_first_of("0#") == format.npos) {
    return std::nullopt;
  }
  const std::size_t start = format.find_first_of("0#.");
  const std::size_t end = std::min(format.find_first_not_of("0#.,", start), format.size());
  const std::string_view picture = format.substr(start, end - start);
  const std::string_view whole = picture.substr(0, picture.find('.'));
  // Without a point the start is held at the picture's end, as `substr` throws beyond it.
  const std::string_view fraction = picture.substr(std::min(whole.size() + 1, picture.size()));
  // "#,##0.0#" has one whole zero, at least one decimal, at most two, and groups, so 1234.5 gives
  // "1,234.5". With no zero in the fraction, `rfind` gives `npos`, and adding 1 wraps it to 0.
  return Layout{.minWhole = static_cast<int>(std::ranges::count(whole, '0')),
                .minDecimals = static_cast<int>(fraction.rfind('0') + 1),
                .maxDecimals = static_cast<int>(fraction.size()),
                .grouped = whole.find(',') != whole.npos,
                .prefix = format.substr(0, start),
                .suffix = format.substr(end)};
}

std::string WriteNumber(const Decimal& number, int precision, std::string_view format) {
  // `StandardLayout` reads from the second character on, so an empty format must not reach it.
  auto layout = format.empty() ? std::nullopt : StandardLayout(format);
  if (!layout) {
    layout = PictureLayout(format);
  }
  return layout ? Write(number, *layout) : WriteGeneral(number, precision);
}

std::string WriteReal(double value, int precision, std::string_view format) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  return WriteNumber(ToDecimal(value, precision), precision, format);
}

// `placeholder` is the text between the braces.
std::optional<std::string> Fill(std::string_view placeholder, const FormatArgs& args) {
  const std::size_t colon = placeholder.find(':');
  const auto head = Text::Split(placeholder.substr(0, colon), ',');
  const int index = Text::ParseInt(head.front()).value_or(-1);
  const auto width = head.size() == 1 ? 0 : Text::ParseInt(head.back());
  // A width that is no number is an empty optional, which compares below the lower limit and is
  // refused as well.
  if (index < 0 || index >= std::ssize(args) || width < -kMaxWidth || width > kMaxWidth) {
    return std::nullopt;
  }
  const std::string text =
      args[index].ToString(colon == placeholder.npos ? "" : placeholder.substr(colon + 1));
  const std::string padding(std::max(std::abs(*width) - Utf8::Length(text), 0), ' ');
  // A negative width puts the padding behind the text: "ab" in "{0,-4}" gets two spaces after it.
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
  if (const auto* whole = std::get_if<std::int64_t>(&_value)) {
    return WriteNumber(ToDecimal(*whole), kIntegerDigits, format);
  }
  if (const auto* single = std::get_if<float>(&_value)) {
    return WriteReal(*single, kFloatDigits, format);
  }
  return text() ? *text() : WriteReal(std::get<double>(_value), kDoubleDigits, format);
}

std::string Format(std::string_view pattern, const FormatArgs& args) {
  std::string text;
  while (!pattern.empty()) {
    const bool escape = pattern.starts_with("{{") || pattern.starts_with("}}");
    const std::size_t close = !escape && pattern.front() == '{' ? pattern.find('}') : pattern.npos;
    const auto filled =
        close == pattern.npos ? std::nullopt : Fill(pattern.substr(1, close - 1), args);
    if (filled) {
      text += *filled;
      pattern.remove_prefix(close + 1);
    } else {
      // Only the brace of an unfilled placeholder is written here, and the search goes on right
      // behind it, so "{x} {0}" still fills its second part.
      text += pattern.front();
      pattern.remove_prefix(escape ? 2 : 1);
    }
  }
  return text;
}

}  // namespace qx
