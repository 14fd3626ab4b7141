// Fills the numbered placeholders of the texts that players read: "Wave {0}", "{0:00}:{1:00}".
// Patterns come from string tables, so nothing here throws. For logs and errors use fmt.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qx {

// One value for a placeholder: a whole number, a float, a double or a text.
class FormatArg {
 public:
  FormatArg(std::integral auto value) : _value(static_cast<std::int64_t>(value)) {}
  FormatArg(std::floating_point auto value) : _value(value) {}
  template <std::convertible_to<std::string_view> Text>
  FormatArg(const Text& text) : _value(std::string(std::string_view(text))) {}

  // Null for a number.
  const std::string* text() const { return std::get_if<std::string>(&_value); }

  // Texts ignore `format`; for numbers see `FormatNumber`.
  std::string ToString(std::string_view format = {}) const;

 private:
  std::variant<std::int64_t, float, double, std::string> _value;
};

using FormatArgs = std::vector<FormatArg>;

// A float counts with 7 significant digits and a double with 15; halves then round away from zero.
//   ""                 every digit that counts: 0.15f * 100 gives "15"
//   "F2", "N0", "D3"   fixed decimals; the same with thousands separators; padded with zeros
//   "00", "0.00", "0.##", "#,0", "+0 s"
//                      0 is a digit that always shows, # one that may; other text stays
inline std::string FormatNumber(const FormatArg& value, std::string_view format = {}) {
  return value.ToString(format);
}

// A placeholder is {index}, {index:format} or {index,width:format}; {{ and }} are braces. One that
// is malformed or has no argument stays as it is written.
std::string Format(std::string_view pattern, const FormatArgs& args);

template <std::convertible_to<FormatArg>... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return Format(pattern, FormatArgs{FormatArg(args)...});
}

}  // namespace qx
