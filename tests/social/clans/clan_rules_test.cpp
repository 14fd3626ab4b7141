// The rules that the clan screens apply themselves.
#include "social/clans/clan_rules.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "data/meta/lib_clan.h"
#include "data/rest/clan_info.h"
#include "data/rest/clan_role.h"
#include "engine/time/clock.h"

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
  const ClanInfo clan{.changeNameDate = (now - TimeSpan::FromMinutes(60)).ToUnixMilliseconds()};
  const auto next = [&](int delayMinutes) {
    return ClanRules::NextRename(clan, LibClan{.changeNameDelayMinutes = delayMinutes});
  };
  EXPECT_TRUE(ClanRules::CanRename(next(60), now));
  EXPECT_TRUE(ClanRules::CanRename(next(59), now));
  EXPECT_FALSE(ClanRules::CanRename(next(61), now));
}

// The settings popup and the rename timer count the delay in UTC, as the server does, and turn only
// the server's now and the shown moment into local time: a player far from UTC, or whose clocks
// change within the delay, is offered the rename exactly when the server takes it. (Counted on the
// local date of the last rename, the popup offered it an hour early across the spring change, and
// the server refused it.)
TEST(ClanRules, ARenameIsDueAtTheSameMomentInEveryTimeZone) {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const ManualClock farEast(DateTime(2024, 3, 31), TimeSpan::FromHours(9));
  const SystemClock summerTime;
  struct Case {
    const Clock* clock;
    DateTime renamed;  // UTC
    DateTime shown;    // local, on the rename timer
  };
  const Case cases[] = {
      {&farEast, DateTime(2024, 3, 31, 0, 30), DateTime(2024, 3, 31, 10, 30)},
      // 01:30 in winter time; the clocks go from 02:00 to 03:00 before the hour is over.
      {&summerTime, DateTime(2024, 3, 31, 0, 30), DateTime(2024, 3, 31, 3, 30)},
      // 02:30 in summer time; the clocks go back from 03:00 to 02:00 within the hour.
      {&summerTime, DateTime(2024, 10, 27, 0, 30), DateTime(2024, 10, 27, 2, 30)},
  };
  const LibClan rules{.changeNameDelayMinutes = 60};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.renamed.ToString());
    const Clock& clock = *each.clock;
    const ClanInfo clan{.changeNameDate = each.renamed.ToUnixMilliseconds()};
    const DateTime next = ClanRules::NextRename(clan, rules);
    EXPECT_EQ(clock.ToLocal(next), each.shown);
    // The popup reads the server's now as a local date, as every screen does.
    const auto dueAt = [&](DateTime utc) {
      return ClanRules::CanRename(next, clock.ToUtc(clock.ToLocal(utc)));
    };
    EXPECT_FALSE(dueAt(each.renamed + TimeSpan::FromMinutes(45)));
    EXPECT_FALSE(dueAt(each.renamed + TimeSpan::FromMinutes(59)));
    EXPECT_TRUE(dueAt(each.renamed + TimeSpan::FromMinutes(60)));
  }
  unsetenv("TZ");
  tzset();
}

TEST(ClanRules, APlayersTextShowsItsTagsInsteadOfObeyingThem) {
  EXPECT_EQ(ClanRules::PlainText("<color=#ff0000>Red</color>"),
            "\u2039color=#ff0000>Red\u2039/color>");
  EXPECT_EQ(ClanRules::PlainText("Iron Wardens"), "Iron Wardens");
}

}  // namespace
}  // namespace qx
