// The rules that the clan screens apply themselves.
#include "social/clans/clan_rules.h"

#include <gtest/gtest.h>

#include "data/rest/clan_role.h"

namespace qx {
namespace {

// Who may do what, for every role: the requests are a moderator's too, the roles and the war line
// the deputy's and the owner's, the clan's settings the owner's alone.
TEST(ClanRules, EachRightBelongsToItsRoles) {
  using enum ClanRoleType;
  struct Case {
    ClanRoleType role;
    bool requests, roles, defenders, edits;
  };
  const Case cases[] = {{NONE, false, false, false, false},
                        {MEMBER, false, false, false, false},
                        {MODERATOR, true, false, false, false},
                        {DEPUTY, true, true, true, false},
                        {OWNER, true, true, true, true}};
  for (const Case& each : cases) {
    SCOPED_TRACE(EnumName(each.role));
    EXPECT_EQ(ClanRules::AnswersRequests(each.role), each.requests);
    EXPECT_EQ(ClanRules::ChangesRoles(each.role), each.roles);
    EXPECT_EQ(ClanRules::RemovesAnyDefenders(each.role), each.defenders);
    EXPECT_EQ(ClanRules::EditsClan(each.role), each.edits);
  }
}

TEST(ClanRules, ANameNeedsFourCharactersBesideSpacesCountedAsCharactersNotBytes) {
  struct Case {
    std::string name;
    bool serverAccepts;
    std::optional<ClanNameWrong> verdict;
  };
  const Case cases[] = {
      {"a b c", true, ClanNameWrong::SmallChars},
      {"a  b   c  d", true, std::nullopt},
      {"abcd", true, std::nullopt},
      {"abc\t", true, std::nullopt},  // other white space counts
      // Three characters of two bytes each are still three.
      {"\u00e9\u00e9\u00e9", true, ClanNameWrong::SmallChars},
      {"\u00e9\u00e9\u00e9\u00e9", true, std::nullopt},
      {"\U0001F525\U0001F525\U0001F525", true, ClanNameWrong::SmallChars},
      {"Taken", false, ClanNameWrong::NameIsTaken},
      // Both wrong: told as too short.
      {"ab", false, ClanNameWrong::SmallChars},
      {"", false, ClanNameWrong::SmallChars},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ClanRules::CheckName(each.name, each.serverAccepts), each.verdict) << each.name;
  }
}

TEST(ClanRules, PointsStayWithinTheirRangeWhateverIsTyped) {
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {"-", 0},
      {"-50", 0},
      {"250", 250},
      {"9999", 4000},
      {"4000", 4000},
      {"12abc", 12},
      {"abc", 0},
      {"99999999999999999999", 4000},
      {"-99999999999999999999", 0},
  };
  for (const auto& [text, cups] : cases) {
    EXPECT_EQ(ClanRules::ParseCups(text), cups) << text;
  }
  EXPECT_EQ(ClanRules::ClampCups(-100), 0);
  EXPECT_EQ(ClanRules::ClampCups(4100), 4000);
}

TEST(ClanRules, AJoinWaitCountsItsHoursWhole) {
  const DateTime now(2025, 6, 2, 12, 0);
  const auto until = [&](TimeSpan left) { return now + left; };
  const ClanRules::Wait dayAndMore =
      ClanRules::WaitUntil(until(TimeSpan::FromHours(26) + TimeSpan::FromMinutes(5)), now);
  EXPECT_EQ(dayAndMore.hours, 26);
  EXPECT_EQ(dayAndMore.minutes, 5);
  const ClanRules::Wait minutes = ClanRules::WaitUntil(until(TimeSpan::FromMinutes(59)), now);
  EXPECT_EQ(minutes.hours, 0);
  EXPECT_EQ(minutes.minutes, 59);
  const ClanRules::Wait over = ClanRules::WaitUntil(until(-TimeSpan::FromMinutes(3)), now);
  EXPECT_EQ(over.hours, 0);
  EXPECT_EQ(over.minutes, 0);
}

TEST(ClanRules, ARenameIsDueExactlyAtTheEndOfItsDelay) {
  const DateTime now(2025, 6, 2, 12, 0);
  const DateTime renamed = now - TimeSpan::FromMinutes(60);
  EXPECT_TRUE(ClanRules::CanRename(renamed, 60, now));
  EXPECT_TRUE(ClanRules::CanRename(renamed, 59, now));
  EXPECT_FALSE(ClanRules::CanRename(renamed, 61, now));
}

TEST(ClanRules, APlayersTextShowsItsTagsInsteadOfObeyingThem) {
  EXPECT_EQ(ClanRules::PlainText("<color=#ff0000>Red</color>"),
            "\u2039color=#ff0000>Red\u2039/color>");
  EXPECT_EQ(ClanRules::PlainText("Iron Wardens"), "Iron Wardens");
}

}  // namespace
}  // namespace qx
