// Friend rooms on the rooms service: found by their name alone, freed by a creator who gives up,
// and not found by guessing their codes.
#include "battle_server.h"
#include "local_server/rooms/rooms_server.h"

namespace qx::local {
namespace {

using RoomsProtocol::Kind;

class FriendRoomTest : public BattleServer {
 protected:
  // The creator's friend room, as the client makes it: unlisted, by the code in its name.
  void HostFriendRoom(const std::string& name) {
    me->roomName = name;
    me->link->Send(RoomsProtocol::Create{
        name, Share(RoomOptions{.seats = 2,
                                .seatKeptMs = kSeatKeptMs,
                                .roomKeptMs = 60000,
                                .properties = {Share(RoomProperty{"C0", "1"})}})});
    Say(RoomInitData{.visible = false, .open = true, .battleId = kPvpBattle, .friend_ = true});
    Await(ROOM_INIT);
    Say(Beginner());
    Say(NBattleCommandData{NBattleCommand::START});
    CatchUp();
  }

  // What the service answers `me` to a join by name, or to a rejoin: none when it was let in.
  std::optional<RoomRefusal> JoinByName(const std::string& name, bool rejoin = false) {
    Step();
    me->messages.clear();
    me->link->Send(RoomsProtocol::Join{name, rejoin});
    const auto isAnswer = [](const RoomsMessage& message) {
      return message.kind == Kind::JOINED || message.kind == Kind::REFUSED;
    };
    for (int step = 0; std::ranges::none_of(me->messages, isAnswer); ++step) {
      Check(step < 100, "the join of {} got no answer", name);
      Step();
    }
    const RoomsMessage& answer = *std::ranges::find_if(me->messages, isAnswer);
    if (answer.kind == Kind::JOINED) {
      return std::nullopt;
    }
    return answer.As<RoomsProtocol::Refused>().reason;
  }

  // A fresh account that nobody has played, as a program makes one, which misses as often as one
  // player may.
  void GuessWithAFreshAccount(const std::string& accessToken, int firstCode) {
    Enter(accessToken);
    for (int code = firstCode; code < firstCode + static_cast<int>(RoomsServer::kJoinsByName);
         ++code) {
      JoinByName(fmt::format("pvp{:07}_1", code));
    }
  }

  // A new player's first battle, the lesson, won and paid; it ends at once through the service
  // commands, which a server with cheats takes in any room.
  void PlayOnce() {
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::WIN, ServiceWinData{});
    PvpResult();
    me->link->Send(RoomsProtocol::Leave{});
  }
};

class CheatingFriendRoomTest : public FriendRoomTest {
 protected:
  CheatingFriendRoomTest() {
    config.cheats = true;
    Restart();
    clients.clear();
    Enter();
  }
};

// A program that makes a fresh account for every few guesses gains nothing by it: the misses of
// the machine's new accounts that nobody has played count together, so that once they have missed
// as often as one player may, none of them finds even the room that exists.
TEST_F(FriendRoomTest, AGuesserGainsNoTriesFromFreshAccounts) {
  constexpr int kCode = 27;
  constexpr int kAccounts = 10;
  HostFriendRoom(fmt::format("pvp{:07}_1", kCode));
  std::optional<int> found;
  for (int account = 0, code = 0; account < kAccounts && !found; ++account) {
    Enter(fmt::format("guesser{}", account));
    for (std::size_t guess = 0; guess < RoomsServer::kJoinsByName && !found; ++guess, ++code) {
      if (!JoinByName(fmt::format("pvp{:07}_1", code))) {
        found = code;
      }
    }
  }
  EXPECT_EQ(found, std::nullopt);
}

// Beside such a program, a player's own account keeps its own count of misses from its first
// battle on, the lesson, which our client plays before it shows the menu where a code is typed.
TEST_F(CheatingFriendRoomTest, BesideAGuessersFreshAccountsAPlayersOwnAccountKeepsItsOwnMisses) {
  struct Case {
    const char* who;
    bool played;
    int mistyped;
    bool joins;
  };
  const Case cases[] = {
      {"a brand-new player's first join", true, 0, true},
      {"a player who mistypes the code four times", true, 4, true},
      {"a player who has missed as often as one may", true, 5, false},
      {"another fresh account, which has saved but not played", false, 0, false},
  };
  int number = 0;
  for (const Case& tried : cases) {
    SCOPED_TRACE(tried.who);
    ++number;
    clock.Advance(RoomsServer::kJoinWindow);
    const std::string room = fmt::format("pvp{:07}_1", 1000 * number);
    Enter(fmt::format("host{}", number));
    HostFriendRoom(room);
    GuessWithAFreshAccount(fmt::format("guesser{}", number), 1000 * number + 1);
    Enter(fmt::format("player{}", number));
    Ask<endpoint::SetSaveData>(me->player,
                               {.dataVersion = "1", .data = MsgPack::Write(SaveData{})});
    if (tried.played) {
      PlayOnce();
    }
    for (int typo = 0; typo < tried.mistyped; ++typo) {
      EXPECT_EQ(JoinByName(fmt::format("pvp{:07}_1", 1000 * number + 500 + typo)),
                RoomRefusal::NO_SUCH_ROOM);
    }
    const std::optional<RoomRefusal> answer = JoinByName(room);
    EXPECT_EQ(answer == std::nullopt, tried.joins) << room;
  }
}

TEST_F(FriendRoomTest, AFriendJoinsByTheCodeAndTheBattleIsAFriendBattle) {
  Client& creator = *me;
  HostFriendRoom("pvp0012345_1");
  Enter("second");
  // A random search never finds the room, and another code finds nothing.
  me->link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  Step();
  ASSERT_FALSE(me->messages.empty());
  EXPECT_EQ(me->messages.back().As<RoomsProtocol::Refused>().reason, RoomRefusal::NO_MATCH);
  EXPECT_EQ(JoinByName("pvp0012346_1"), RoomRefusal::NO_SUCH_ROOM);
  EXPECT_EQ(JoinByName("coop0012345_1"), RoomRefusal::NO_SUCH_ROOM);

  EXPECT_EQ(JoinByName("pvp0012345_1"), std::nullopt);
  StartAsJoiner(creator);
  Say(NBattleCommandData{NBattleCommand::READY});
  Await(BATTLE_COMMAND);
  creator.link->Close();
  Step();
  clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
  const PvpBattleResult result = PvpResult();
  EXPECT_TRUE(result.friend_);
  EXPECT_EQ(result.winner->userId, me->player.userId);
}

TEST_F(FriendRoomTest, TheCreatorsCancelFreesTheRoomButDroppingOutKeepsIt) {
  Client& creator = *me;
  HostFriendRoom("pvp7654321_1");
  creator.link->Send(RoomsProtocol::Leave{});
  Step();
  Enter("second");
  EXPECT_EQ(JoinByName("pvp7654321_1"), RoomRefusal::NO_SUCH_ROOM);
  // The code may be made again.
  me = &creator;
  HostFriendRoom("pvp7654321_1");

  // A host who switches apps to pass the code on is only away: the friend still gets in.
  creator.link->Close();
  Step();
  me = &clients.back();
  EXPECT_EQ(JoinByName("pvp7654321_1"), std::nullopt);
}

// A create that the service reads only with the end of its connection, as from a client that gave
// up a server that stood still and connects anew, makes a room that its creator never heard of and
// would come back to as to any other, never setting it up, so that no friend could get in: it is
// freed, and the creator's rejoin finds nothing, so that the code may be made again.
TEST_F(FriendRoomTest, ACreateReadWithTheEndOfItsConnectionLeavesNoRoom) {
  Client& creator = *me;
  Step();
  creator.link->Send(RoomsProtocol::Create{
      "pvp7654321_1", Share(RoomOptions{.seats = 2,
                                        .seatKeptMs = kSeatKeptMs,
                                        .roomKeptMs = 60000,
                                        .properties = {Share(RoomProperty{"C0", "1"})}})});
  creator.link->Close();
  Step();
  Connect(creator, creator.player.userId, creator.player.session);
  EXPECT_EQ(JoinByName("pvp7654321_1", /*rejoin=*/true), RoomRefusal::NO_SUCH_ROOM);
  HostFriendRoom("pvp7654321_1");
  Enter("second");
  EXPECT_EQ(JoinByName("pvp7654321_1"), std::nullopt);
}

}  // namespace
}  // namespace qx::local
