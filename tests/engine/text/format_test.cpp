/*
 * Checks how values become text and how text is cut up, changed and read back as numbers. Most
 * checks compare one call with a literal result, and the longer lists run as tables whose failures
 * print the pattern or text at fault. Malformed patterns and numbers are covered too: a bad
 * pattern comes back unchanged, while a bad number gives an empty result.
 */
#include "engine/text/format.h"

#include <gmock/gmock.h>

#include "engine/text/text.h"

namespace qx {
namespace {

using testing::ElementsAre;

TEST(Format, WritesNumbers) {
  // Plain floats keep seven significant digits, so 15.000001 is written as 15. Halves round away
  // from zero, and on the decimal digits: 1.005f is really just under 1.005, yet F2 gives 1.01. A
  // negative value that rounds to zero loses its sign, and an unknown format falls back to the
  // plain form.
  const std::tuple<FormatArg, const char*, const char*> cases[] = {
      {0.15f * 100, "", "15"},
      {1.0f / 3, "", "0.3333333"},
      {0.0f, "", "0"},
      {1e7f, "", "1E+07"},
      {0.0001f, "", "0.0001"},
      {-0.000015f, "", "-1.5E-05"},
      {0.1 + 0.2, "", "0.3"},
      {INT64_MIN, "", "-9223372036854775808"},
      {1200, "", "1200"},
      {7, "00", "07"},
      {123, "00", "123"},
      {-7, "D3", "-007"},
      {1.005f, "F2", "1.01"},
      {2.5f, "0", "3"},
      {0.5f, "0", "1"},
      {9.999f, "0.00", "10.00"},
      {0.006f, "0.##", "0.01"},
      {-0.0004f, "0.##", "0"},
      {1.5f, "0.##", "1.5"},
      {2.0f, "0.##", "2"},
      {102.0f, "0.", "102"},
      {1234567, "N0", "1,234,567"},
      {1.25f, "+0.0 s", "+1.3 s"},
      {1.5f, "what", "1.5"}};
  for (const auto& [value, format, expected] : cases) {
    EXPECT_EQ(FormatNumber(value, format), expected) << format;
  }
}

TEST(Format, FillsPlaceholders) {
  // Text put in for a placeholder is not scanned again, so the argument "{0}" stays as it is.
  EXPECT_EQ(Format("{1:00}:{0:00} {2}", 5, 12, std::string("{0}")), "12:05 {0}");
  // Widths count characters, not bytes: "é" takes two bytes but still gets two blanks. A negative
  // width puts the blanks after the text.
  EXPECT_EQ(Format("{{{0}}} [{0,3}] [{0,-3}]", "é"), "{é} [  é] [é  ]");
  FormatArgs args = {"wave", 3};
  EXPECT_EQ(Format("{0} {1}", args), "wave 3");
}

TEST(Format, LeavesBadPlaceholdersAsTheyAre) {
  // Only one argument is passed, so {1} is out of range.
  for (const char* pattern :
       {"{", "}", "{}", "{1}", "{-1}", "{x}", "{0", "{0,x}", "{0,99999999}"}) {
    EXPECT_EQ(Format(pattern, 1), pattern);
  }
}

TEST(Text, SplitsJoinsAndChangesCase) {
  EXPECT_THAT(Text::Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
  EXPECT_THAT(Text::Words("/a//b/", "/"), ElementsAre("a", "b"));
  EXPECT_EQ(Text::Join({"", "a", "b"}, "-"), "-a-b");
  EXPECT_EQ(Text::Trim(" \ta b\n"), "a b");
  // The views stay inside the text; only the given blanks are cut, and all blanks leave nothing.
  const std::string_view line = "\f a \r";
  EXPECT_EQ(Text::Trimmed(line, " \r"), "\f a");
  EXPECT_EQ(Text::Trimmed(line, " \r").data(), line.data());
  EXPECT_EQ(Text::Trimmed(" \t", " \t"), "");
  // The separators are a set of characters, not one string, and empty pieces are dropped.
  EXPECT_THAT(Text::WordViews(" a, b,,", ", "), ElementsAre("a", "b"));
  EXPECT_EQ(Text::Replace("a.b.c", ".", ".."), "a..b..c");
  EXPECT_EQ(Text::ToLower("ÄB Ж1"), "äb ж1");
  EXPECT_EQ(Text::PercentEncode("a b/é"), "a%20b%2F%C3%A9");
  EXPECT_EQ(Text::PercentDecode("a%20%c3%A9%zz%4"), "a é%zz%4");
}

TEST(Text, ParsesOnlyWholeNumbersInRange) {
  EXPECT_EQ(Text::ParseInt(" +42 "), 42);
  EXPECT_EQ(Text::ParseLong("-3000000000"), -3'000'000'000);
  EXPECT_EQ(Text::ParseFloat("1.5e1"), 15);
  EXPECT_FALSE(Text::ParseFloat("nan"));
  // The last of these is well formed but exceeds the 32-bit maximum of 2147483647.
  for (const char* text : {"", "+", "+-1", "1x", "1.0", "3000000000"}) {
    EXPECT_FALSE(Text::ParseInt(text)) << text;
  }
}

}  // namespace
}  // namespace qx
