// Friends on the server: invitations from both sides, the invite link's request, removal, the
// battle invitation and its answer, presence, and what a restart keeps.
#include "data/rest/friends.h"

#include <gmock/gmock.h>

#include "push_listener.h"
#include "server_test.h"

namespace qx::local {
namespace {

using namespace endpoint;

// Each test signs in fresh players and acts through two kinds of call: Ask where the answer's body
// is wanted, Send where the HTTP status is. The helpers reduce lists of cards to user ids, so that
// one comparison checks who is in a list, how many there are and in what order.
class FriendsTest : public ServerTest {
 protected:
  // The counter goes up before it is used, so a test's first two players are "player-1" and
  // "player-2", two separate accounts.
  Player NewPlayer() { return SignIn(fmt::format("player-{}", ++_players)); }

  static List<String> Ids(const List<Ref<FriendInfoData>>& cards) {
    List<String> ids;
    for (const Ref<FriendInfoData>& card : cards) {
      ids.push_back(card->userId);
    }
    return ids;
  }

  // This and InvitesOf ask the server anew at each call, so a check made after a change sees the
  // server's present state and not an earlier answer.
  List<String> FriendsOf(Player& player) { return Ids(Ask<FriendsGetFriends>(player).friends); }
  List<String> InvitesOf(Player& player) { return Ids(Ask<FriendsGetInvites>(player).invites); }

 private:
  // GoogleTest builds a new fixture for each test, so the numbering starts again from 1 every
  // time.
  int _players = 0;
};

TEST_F(FriendsTest, AnAcceptedInvitationMakesFriendsOfBothAndSurvivesARestart) {
  Player one = NewPlayer();
  Player other = NewPlayer();
  // Both channels open before the first invitation, since the pushes awaited below are sent while
  // the requests run. An open channel also makes its player count as online, which the
  // invitation's card shows later.
  Listener oneChannel(*server, servers, one.userId, one.session);
  Listener otherChannel(*server, servers, other.userId, other.session);

  const FriendsInviteRes invited = Ask<FriendsInvite>(one, {.friendId = other.userId});
  EXPECT_TRUE(invited.invited);
  EXPECT_FALSE(invited.alreadyInvited);
  EXPECT_EQ(otherChannel.Await("NEW_INVITE"),
            fmt::format(R"({{"type":"NEW_INVITE","friendId":"{}"}})", one.userId));
  // Repeating an invitation is no error: the two flags just swap, and the single card counted
  // below shows that no second invitation was stored.
  const FriendsInviteRes again = Ask<FriendsInvite>(one, {.friendId = other.userId});
  EXPECT_FALSE(again.invited);
  EXPECT_TRUE(again.alreadyInvited);

  const FriendsGetInvitesRes invites = Ask<FriendsGetInvites>(other);
  // An assertion that stops the test, because the lines after it index the first card.
  ASSERT_EQ(invites.invites.count(), 1);
  EXPECT_EQ(invites.invites[0]->userId, one.userId);
  EXPECT_FALSE(invites.invites[0]->name.empty());
  EXPECT_TRUE(invites.invites[0]->online);
  // The same invitation seen from the inviter's side, where it is listed as a bare id among the
  // requests.
  EXPECT_EQ(Ask<FriendsGetFriends>(one).requests, List<String>{other.userId});

  Ask<FriendsAcceptInvite>(other, {.friendId = one.userId});
  EXPECT_FALSE(oneChannel.Await("NEW_FRIEND").empty());
  EXPECT_FALSE(otherChannel.Await("NEW_FRIEND").empty());
  // Accepting must clear the pending invitation on both sides, or the pair would be friends and
  // still invited.
  EXPECT_THAT(InvitesOf(other), testing::IsEmpty());
  EXPECT_THAT(Ask<FriendsGetFriends>(one).requests, testing::IsEmpty());
  EXPECT_EQ(FriendsOf(one), List<String>{other.userId});
  EXPECT_EQ(FriendsOf(other), List<String>{one.userId});
  // A friend is invited no more.
  EXPECT_TRUE(Ask<FriendsInvite>(other, {.friendId = one.userId}).alreadyInvited);

  // The players keep their sessions from before the restart, so the requests below also need those
  // to have outlasted it.
  Restart();
  EXPECT_EQ(FriendsOf(one), List<String>{other.userId});
  EXPECT_EQ(FriendsOf(other), List<String>{one.userId});
}

TEST_F(FriendsTest, RejectingAndRemovingLeaveNothingBehind) {
  Player one = NewPlayer();
  Player other = NewPlayer();
  Ask<FriendsInvite>(one, {.friendId = other.userId});
  Ask<FriendsRejectInvite>(other, {.friendId = one.userId});
  EXPECT_THAT(InvitesOf(other), testing::IsEmpty());
  EXPECT_THAT(Ask<FriendsGetFriends>(one).requests, testing::IsEmpty());
  EXPECT_THAT(FriendsOf(one), testing::IsEmpty());

  // The invite link's request, to one who has invited the player already, makes them friends.
  Ask<FriendsInvite>(other, {.friendId = one.userId});
  // The roles are now reversed: the other player's invitation is pending, so this request
  // completes it and no separate accept is needed.
  Ask<FriendsAdd>(one, {.friendId = other.userId});
  EXPECT_EQ(FriendsOf(one), List<String>{other.userId});

  Listener otherChannel(*server, servers, other.userId, other.session);
  Ask<FriendsRemove>(one, {.friendId = other.userId});
  // The id in the push is that of the player who did the removing, as seen by the one removed.
  EXPECT_EQ(otherChannel.Await("REMOVE_FRIEND"),
            fmt::format(R"({{"type":"REMOVE_FRIEND","friendId":"{}"}})", one.userId));
  EXPECT_THAT(FriendsOf(one), testing::IsEmpty());
  EXPECT_THAT(FriendsOf(other), testing::IsEmpty());
}

TEST_F(FriendsTest, RefusesWhatNamesNoOtherPlayerOrNoInvitation) {
  Player one = NewPlayer();
  Player other = NewPlayer();
  EXPECT_EQ(Send<FriendsInvite>(one, {.friendId = one.userId}).status, 400);
  EXPECT_EQ(Send<FriendsAdd>(one, {.friendId = "nobody"}).status, 400);
  // Neither player has invited the other here, so accepting and rejecting have nothing to act on,
  // and removal and the battle calls below find no friendship.
  EXPECT_EQ(Send<FriendsAcceptInvite>(one, {.friendId = other.userId}).status, 400);
  EXPECT_EQ(Send<FriendsRejectInvite>(one, {.friendId = other.userId}).status, 400);
  EXPECT_EQ(Send<FriendsRemove>(one, {.friendId = other.userId}).status, 400);
  EXPECT_EQ(Send<FriendsBattleInvite>(one, {.friendId = other.userId, .roomId = "room"}).status,
            400);
  EXPECT_EQ(Send<FriendsBattleAnswer>(
                one, {.friendId = other.userId, .answer = FriendBattleAnswerType::ACCEPT})
                .status,
            400);
  // The refused requests must also have left no friendship or invitation behind.
  EXPECT_THAT(FriendsOf(one), testing::IsEmpty());
  EXPECT_THAT(InvitesOf(other), testing::IsEmpty());
}

TEST_F(FriendsTest, ABattleInvitationAndItsAnswerReachTheFriendAndPresenceIsTold) {
  Player one = NewPlayer();
  Player other = NewPlayer();
  Ask<FriendsInvite>(one, {.friendId = other.userId});
  Ask<FriendsAcceptInvite>(other, {.friendId = one.userId});

  // The inviter's name as the server shows it to the friend, kept to compare with the one in the
  // battle invitation.
  const std::string name = Ask<FriendsGetFriends>(other).friends[0]->name;
  Listener oneChannel(*server, servers, one.userId, one.session);
  // Offline, the friend cannot hear the invitation.
  EXPECT_FALSE(Ask<FriendsBattleInvite>(one, {.friendId = other.userId,
                                              .roomId = "friendPvp" + one.userId + "_123456",
                                              .serverRegion = "local",
                                              .battleType = BattleType::PVP})
                   .sended);
  Listener otherChannel(*server, servers, other.userId, other.session);
  // Opening the friend's channel is what sends this, so the inviter's channel had to be open
  // first.
  EXPECT_EQ(oneChannel.Await("ONLINE"),
            fmt::format(R"({{"type":"ONLINE","friendId":"{}","memberId":null}})", other.userId));

  // The invitation carries the inviter's own name, not the one that the request gives.
  const std::string room = "friendCoop" + one.userId + "_001234";
  EXPECT_TRUE(Ask<FriendsBattleInvite>(one, {.friendId = other.userId,
                                             .roomId = room,
                                             .name = "Someone else",
                                             .serverRegion = "local-2",
                                             .battleType = BattleType::COOP})
                  .sended);
  // The doubled braces are fmt's escape for literal ones. For an inviter with id 7 the room would
  // read "friendCoop7_001234".
  EXPECT_EQ(otherChannel.Await("FRIEND_BATTLE_INVITE"),
            fmt::format(R"({{"type":"FRIEND_BATTLE_INVITE","friendId":"{}","roomId":"{}",)"
                        R"("name":"{}","battleType":"COOP","serverRegion":"local-2"}})",
                        one.userId, room, name));
  EXPECT_TRUE(Ask<FriendsBattleAnswer>(
                  other, {.friendId = one.userId, .answer = FriendBattleAnswerType::REJECT})
                  .sended);
  EXPECT_EQ(oneChannel.Await("FRIEND_BATTLE_ANSWER"),
            R"({"type":"FRIEND_BATTLE_ANSWER","answer":"REJECT"})");
}

}  // namespace
}  // namespace qx::local
