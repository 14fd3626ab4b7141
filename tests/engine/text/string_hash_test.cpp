/*
 * Pins the string hash to fixed numbers and checks the UTF-8 helpers on whole and broken text.
 */
#include "engine/text/string_hash.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(StringHash, MatchesTheValuesInStoredData) {
  EXPECT_EQ(StringHash(""), 371857150);
  EXPECT_EQ(StringHash("abc"), 1099313834);
  // Hashing stops at the zero byte, so the "d" after it changes nothing.
  EXPECT_EQ(StringHash(std::string_view("abc\0d", 5)), 1099313834);
}

TEST(StringHash, HashesUtf16Units) {
  // The character is the surrogate pair d83d de00. Each unit goes into its own half, both starting
  // from 5381.
  const std::uint32_t high = (5381u * 33) ^ 0xd83d;
  const std::uint32_t low = (5381u * 33) ^ 0xde00;
  EXPECT_EQ(StringHash("\U0001F600"), static_cast<std::int32_t>(high + low * 1566083941u));
}

TEST(Utf8, CountsCharactersAndReplacesBrokenBytes) {
  EXPECT_EQ(Utf8::Length("añ€\U0001F600"), 4);
  EXPECT_EQ(Utf8::Prefix("añ€", 2), "añ");
  // In order: an impossible byte, a cut-off sequence, an overlong form and an encoded surrogate.
  for (std::string_view broken : {"\xff", "\xe2\x82", "\xe0\x80\x80", "\xed\xa0\x80"}) {
    EXPECT_EQ(Utf8::Take(broken), Utf8::kReplacement);
  }
}

}  // namespace
}  // namespace qx
