/*
 * Cuts, joins, recases, parses and percent-codes texts, mostly by eating the front of a view of
 * the input while the output grows. Words and Trim copy what WordViews and Trimmed find, so those
 * two hold the rules for separators and blanks. ParseInt, ParseLong and ParseFloat go through
 * ParseNumber, which handles blanks and the plus sign, to ParseWhole, which PercentDecode calls
 * directly.
 */
#include "engine/text/text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cwctype>

#include <fmt/core.h>

#include "engine/text/utf8.h"

namespace qx::Text {
namespace {

// Maps one character to exactly one, so a letter whose other case needs two, such as "ß", is not
// expanded.
std::string MapLetters(std::string_view text, std::wint_t (*map)(std::wint_t, locale_t)) {
  // Created once, on the first call, and kept for the life of the program.
  static const locale_t kUnicode = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  std::string mapped;
  while (!text.empty()) {
    Utf8::Append(mapped, map(Utf8::Take(text), kUnicode));
  }
  return mapped;
}

template <class Number, class... Base>
std::optional<Number> ParseWhole(std::string_view text, Base... base) {
  Number value{};
  const char* end = text.data() + text.size();
  // Stops at the first character that does not fit, so "12x" is told from "12" only by comparing
  // `stop` with the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value, base...);
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
  // fails; without that check it would read as -5.
  const bool plus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
  return ParseWhole<Number>(std::string_view(trimmed).substr(plus ? 1 : 0));
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
    parts.emplace_back(text.substr(0, at));
  }
  // What follows the last separator, even if empty: "a," gives "a" and "".
  parts.emplace_back(text);
  return parts;
}

std::vector<std::string> Words(std::string_view text, std::string_view separators) {
  const std::vector<std::string_view> views = WordViews(text, separators);
  return {views.begin(), views.end()};
}

std::vector<std::string_view> WordViews(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  for (std::size_t start; (start = text.find_first_not_of(separators)) != text.npos;) {
    text.remove_prefix(start);
    // Without a further separator the search gives npos, and substr then takes the whole rest.
    words.push_back(text.substr(0, text.find_first_of(separators)));
    text.remove_prefix(words.back().size());
  }
  return words;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // Compares addresses, not values, so a later part equal to the first still gets its separator.
    if (&part != &parts.front()) {
      text += separator;
    }
    text += part;
  }
  return text;
}

std::string Trim(std::string_view text) {
  return std::string(Trimmed(text));
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  // In a text of blanks alone the search gives npos; the minimum then empties the view, and the
  // next line turns npos + 1 into length 0.
  text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
  return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` would match at 0 forever. The search resumes behind each match and never reads
  // inserted text: "aaa" with "aa" replaced by "b" gives "ba".
  for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

std::string ToLower(std::string_view text) {
  return MapLetters(text, towlower_l);
}

std::string ToUpper(std::string_view text) {
  return MapLetters(text, towupper_l);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  return ParseNumber<std::int32_t>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
  return ParseNumber<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
  const auto value = ParseNumber<float>(text);
  // from_chars also accepts "inf" and "nan", which are refused here.
  return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      // A plain char may be negative and would print with a sign; the cast gives "é" as %C3%A9.
      encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const bool escape = text.front() == '%' && text.size() >= 3;
    const auto byte = escape ? ParseWhole<std::uint8_t>(text.substr(1, 2), 16) : std::nullopt;
    decoded += byte ? static_cast<char>(*byte) : text.front();
    // A % that starts no valid escape moves on by one byte only, so "%%41" still decodes to "%A".
    text.remove_prefix(byte ? 3 : 1);
  }
  return decoded;
}

}  // namespace qx::Text
