// Everyday operations on UTF-8 texts. None depends on the user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::Text {

// Keeps empty parts, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The parts between any of the separators, without the empty ones.
std::vector<std::string> Words(std::string_view text, std::string_view separators = kWhiteSpace);
// The same parts as views into the text.
std::vector<std::string_view> WordViews(std::string_view text,
                                        std::string_view separators = kWhiteSpace);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// Without the white space at either end.
std::string Trim(std::string_view text);
// The same as a view into the text, without any of `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks = kWhiteSpace);
// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// For the letters of every alphabet.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// A number with an optional sign and white space around it. None for anything else, and for a
// number out of the type's range.
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Writes every byte but letters, digits and "-._~" as %XX, as the values in an address need.
std::string PercentEncode(std::string_view text);
// A % without two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace qx::Text
