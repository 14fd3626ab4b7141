// Battle invitations end, so that what strangers send keeps the server's memory bounded.
#include "local_server/rules/battle_invitations.h"

#include <string>

#include <gtest/gtest.h>

namespace qx::local {
namespace {

constexpr std::int64_t kStart = 1'000'000;
const std::string kRoom = "friendPvpalice_123456";
const std::string kRoomName = kRoom + "_1.0.0";

TEST(BattleInvitationsTest, AnInvitationNamesItsRoomForItsLifetimeOnly) {
  BattleInvitations invitations;
  invitations.Invite("alice", kRoom, "bob", kStart);
  const std::int64_t ended = kStart + BattleInvitations::kLifetimeMs;
  // While it lasts, only the invited friend joins the inviter's room, and nobody a stranger's.
  EXPECT_TRUE(invitations.MayJoin("bob", kRoomName, "alice", ended - 1));
  EXPECT_FALSE(invitations.MayJoin("carol", kRoomName, "alice", ended - 1));
  EXPECT_FALSE(invitations.MayJoin("bob", kRoomName, "mallory", ended - 1));
  // Once it has ended the room is a friend room like any other, and the next invitation forgets it.
  EXPECT_TRUE(invitations.MayJoin("carol", kRoomName, "alice", ended));
  invitations.Invite("carol", "coop7654321", "dave", ended);
  EXPECT_EQ(invitations.inviters(), 1u);
}

TEST(BattleInvitationsTest, TheInvitersKeptAreBoundedAndTheLeastRecentIsForgotten) {
  BattleInvitations invitations;
  for (std::size_t inviter = 0; inviter <= BattleInvitations::kMaxInviters; ++inviter) {
    invitations.Invite("inviter" + std::to_string(inviter), kRoom, "bob",
                       kStart + static_cast<std::int64_t>(inviter));
  }
  EXPECT_EQ(invitations.inviters(), BattleInvitations::kMaxInviters);
  const std::int64_t now = kStart + BattleInvitations::kMaxInviters;
  // The first inviter's invitation is gone; the last one's still holds its room.
  EXPECT_FALSE(invitations.MayJoin("bob", kRoomName, "inviter0", now));
  const std::string last = "inviter" + std::to_string(BattleInvitations::kMaxInviters);
  EXPECT_TRUE(invitations.MayJoin("bob", kRoomName, last, now));
}

}  // namespace
}  // namespace qx::local
