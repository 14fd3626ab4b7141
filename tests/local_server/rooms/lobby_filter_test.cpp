/*
 * Runs a table of filter strings against one fixed room and compares each answer with the expected
 * one. A filter that does not parse counts as no match.
 */
#include "local_server/rooms/lobby_filter.h"

#include <gtest/gtest.h>

namespace qx::local {
namespace {

TEST(LobbyFilter, MatchesOnlyWhatParsesAndHolds) {
  // C6 has no value, C9 is absent and the last entry is null; a property without a value fails
  // even a != test.
  const List<Ref<RoomProperty>> room = {
      Share(RoomProperty{"C0", "3"}),         Share(RoomProperty{"C1", "10"}),
      Share(RoomProperty{"C3", "ann"}),       Share(RoomProperty{"C4", "7f-clan"}),
      Share(RoomProperty{"C5", "1.0.0_DEV"}), Share(RoomProperty{"C6"}),
      Share(RoomProperty{"C7", "a AND b"}),   nullptr};
  // C1 >= 9 holds for "10" because bare numbers compare as numbers; as text, "10" would sort
  // before "9". Quoted values compare as text, so '03' does not equal "3".
  const std::pair<const char*, bool> cases[] = {
      {"C0 == 3 AND C1 >= 9 AND C1 <= 10 AND C3 != 'bob' AND C5 == '1.0.0_DEV'", true},
      {"C0 == 3 AND C3 != 'ann'", false},
      {"C0 == 3 AND C3 == 'BOT'", false},
      {"C1 >= 11", false},
      {"C1 <= 9", false},
      {"C1>-1 AND C1<11", true},
      {"C1 > 10", false},
      {"C0 == '03'", false},
      {"C7 == 'a AND b'", true},
      {"C3 != ''", true},
      {"C3 >= 'ann'", false},
      // Bare words
      {"C4 != 7f-clan", false},
      {"C4 != 8e-clan", true},
      {"C0 == 3abc", false},
      {"C0 == C0", false},
      // Null and missing
      {"C6 != 1", false},
      {"C9 != 1", false},
      // No parse
      {"", false},
      {"C0", false},
      {"C0 = 3", false},
      {"C0 == 3 AND", false},
      {"C0 == 3 C1 == 10", false},
      {"C0 == 3 OR C0 == 3", false},
      {"C3 == 'ann", false},
      {"C4 !=  AND C0 == 3", false},
      {"C0 == 3; DROP TABLE rooms", false},
  };
  for (const auto& [filter, matches] : cases) {
    EXPECT_EQ(LobbyFilter(filter).Matches(room), matches) << filter;
  }
}

}  // namespace
}  // namespace qx::local
