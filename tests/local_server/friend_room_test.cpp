// Friend rooms on the rooms service: found by their name alone, and freed by a creator who gives
// up.
#include "battle_server.h"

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

  // What the service answers `me` to a join by name: none when it was let in.
  std::optional<RoomRefusal> JoinByName(const std::string& name) {
    Step();
    me->messages.clear();
    me->link->Send(RoomsProtocol::Join{name});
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
};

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

}  // namespace
}  // namespace qx::local
