// The rooms client against the local rooms service, over real sockets.
#include <algorithm>
#include <list>
#include <ranges>
#include <thread>

#include <gtest/gtest.h>

#include "battle/net/tcp_rooms_client.h"
#include "data/wire/rooms_link.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "engine/time/clock.h"
#include "local_server/peer_limits.h"
#include "local_server/rooms/rooms_server.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using Lines = std::vector<std::string>;
using enum RoomRefusal;

constexpr std::uint8_t kToAll = 1;
constexpr std::uint8_t kOpen = 3;
constexpr std::uint8_t kThrow = 4;
constexpr std::uint8_t kTellTime = 2;
// From then on, the logic has a note for its sender's return.
constexpr std::uint8_t kNoteSeat = 5;

// The service takes only this session of each user.
std::string SessionOf(const std::string& userId) {
  return "key of " + userId;
}

std::string Refusal(std::string_view request, RoomRefusal reason) {
  return fmt::format("{} refused {}", request, static_cast<int>(reason));
}

class EchoLogic : public local::RoomLogic {
 public:
  EchoLogic(local::Room& room, Lines& heard) : _room(room), _heard(heard) {}
  ~EchoLogic() override { _heard.push_back("end"); }

  void OnMemberJoined(const std::string& id) override { _heard.push_back(id + " joined"); }
  void OnMemberRejoined(const std::string& id) override { _heard.push_back(id + " rejoined"); }
  void OnMemberAway(const std::string& id, local::AwayReason reason) override {
    _heard.push_back(id + (reason == local::AwayReason::LeftRoom ? " went" : " dropped"));
  }
  void OnMemberLeft(const std::string& id) override { _heard.push_back(id + " left"); }
  void OnMemberElsewhere(const std::string& id) override { _heard.push_back(id + " elsewhere"); }
  void OnEvent(const std::string& id, std::uint8_t code, ByteView payload) override {
    Check(code != kThrow, "bad input");
    _wantsTime |= code == kTellTime;
    if (code == kNoteSeat) {
      _noted.push_back(id);
    }
    if (code == kOpen) {
      _room.SetOpen(true);
      _room.SetListed(true);
    }
    const std::string echo = id + ":" + std::string(payload.text());
    code == kToAll ? _room.SendToAll(code, echo) : _room.Send(id, code, echo);
  }
  void Tick(DateTime now) override {
    if (std::exchange(_wantsTime, false)) {
      _room.SendToAll(kTellTime, now.ToString("HH:mm"));
    }
  }
  Bytes Kept() const override { return {}; }
  Bytes ReturnNote(const std::string& id) const override {
    return std::ranges::count(_noted, id) > 0 ? ByteView("note of " + id).ToBytes() : Bytes();
  }

 private:
  local::Room& _room;
  Lines& _heard;
  bool _wantsTime = false;
  Lines _noted;
};

struct Guest : RoomsListener {
  explicit Guest(const Clock& clock) : rooms(clock) { rooms.SetListener(this); }

  void Say(std::uint8_t code, ByteView text) { rooms.QueueEvent(code, text.ToBytes()); }

  void OnPingResult(const std::vector<RoomsRegion>& regions) override {
    heard.push_back("best " + std::ranges::min(regions, {}, &RoomsRegion::pingMs).code);
  }
  void OnConnectedToMaster() override { heard.push_back("lobby"); }
  void OnDisconnected(DisconnectCause cause) override { heard.push_back(EnumName(cause)); }
  void OnCreatedRoom() override { heard.push_back("created"); }
  void OnJoinedRoom() override { heard.push_back("in " + rooms.roomName()); }
  void OnCreateRoomFailed(RoomRefusal reason, const std::string&) override {
    heard.push_back(Refusal("create", reason));
  }
  void OnJoinRoomFailed(RoomRefusal reason, const std::string&) override {
    heard.push_back(Refusal("join", reason));
  }
  void OnJoinRandomFailed(RoomRefusal reason, const std::string&) override {
    heard.push_back(Refusal("random", reason));
  }
  void OnPlayerEnteredRoom(const std::string& id) override { heard.push_back(id + " entered"); }
  void OnEvent(std::uint8_t, ByteView payload) override { heard.emplace_back(payload.text()); }
  void OnErrorInfo(const std::string&) override { heard.push_back("problem"); }
  void OnSeatKept(const std::string& room, ByteView note) override {
    heard.push_back(fmt::format("seat in {}: {}", room, note.text()));
  }

  TcpRoomsClient rooms;
  Lines heard;
  bool frozen = false;
};

class Rooms : public testing::Test {
 protected:
  void Step() {
    server->Poll();
    for (Guest& guest : guests) {
      if (!guest.frozen) {
        guest.rooms.Poll();
        guest.rooms.Flush();
      }
    }
  }

  template <class Condition>
  bool StepUntil(Condition done) {
    const double deadline = MonotonicSeconds() + 5;
    do {
      Step();
    } while (!done() && MonotonicSeconds() < deadline);
    return done();
  }

  void Expect(Lines& heard, const Lines& expected) {
    StepUntil([&] { return heard.size() >= expected.size(); });
    EXPECT_EQ(std::exchange(heard, {}), expected);
  }

  void Wait(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock.Advance(TimeSpan::FromSeconds(1));
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  Guest& Connect(const std::string& userId, const std::string& version = "1") {
    Guest& guest = guests.emplace_back(clock);
    guest.rooms.Connect({server->host(), userId, "Nick", version, SessionOf(userId)});
    Expect(guest.heard, {"lobby"});
    return guest;
  }

  Guest& Host(const std::string& userId, const std::string& room, bool open = true) {
    Guest& guest = Connect(userId);
    guest.rooms.CreateRoom(room,
                           {2, open, open, 120'000, 60'000, {Share(RoomProperty{"C0", "3"})}});
    Expect(guest.heard, {"created", "in " + room});
    Expect(logic, {userId + " joined"});
    return guest;
  }

  ManualClock clock;
  Lines logic;
  std::optional<local::RoomsServer> server{
      std::in_place, clock,
      [](const std::string& userId, const std::string& session) {
        return session == SessionOf(userId);
      },
      [this](local::Room& room) { return std::make_unique<EchoLogic>(room, logic); }};
  std::list<Guest> guests;
};

// The service reads a signed-in peer a little at a time: a flood that has come whole waits in the
// socket, not in the service's memory, and what is read is judged before more is read.
TEST(RoomsLinkTest, ReadsNoMoreThanItsBytesInOnePoll) {
  constexpr std::size_t kMost = local::RoomsServer::kBytesPerPoll;
  const ManualClock clock;
  TcpListener listener;
  TcpConnection peer("127.0.0.1", listener.port());
  std::unique_ptr<TcpConnection> accepted;
  const double deadline = MonotonicSeconds() + 10;
  while (!(peer.Poll(), accepted = listener.Accept()) && MonotonicSeconds() < deadline) {
  }
  ASSERT_TRUE(accepted);
  RoomsLink link(std::move(accepted), clock);
  link.SetLargestFrame(RoomsLink::kLargestFrame);
  link.SetMostPerPoll(kMost);
  const Bytes ping = WriteFrame(Bytes{static_cast<std::uint8_t>(RoomsProtocol::Kind::PING), 0x90});
  Bytes flood;
  while (flood.size() < 4 * kMost) {
    flood.insert(flood.end(), ping.begin(), ping.end());
  }
  peer.Send(flood);
  std::size_t heard = 0;
  std::size_t polls = 0;
  while (heard < flood.size() / ping.size() && MonotonicSeconds() < deadline + 10) {
    peer.Poll();
    const std::size_t now = link.Poll().size();
    // A frame begun in the poll before may end in this one.
    EXPECT_LE(now * ping.size(), kMost + ping.size());
    heard += now;
    polls += now > 0;
  }
  EXPECT_EQ(heard, flood.size() / ping.size());
  EXPECT_GE(polls, 4u);
}

TEST_F(Rooms, PingPrefersTheRegionThatAnswers) {
  const TcpListener mute;
  Guest& ann = guests.emplace_back(clock);
  ann.rooms.PingRegions({{"gone", "127.0.0.1:1"},
                         {"mute", fmt::format("127.0.0.1:{}", mute.port())},
                         {"here", server->host()}});
  Wait(3);
  Expect(ann.heard, {"best here"});
}

TEST_F(Rooms, PlayersMeetOnceTheLogicOpensTheRoomAndGetItsEventsInOrder) {
  Guest& ann = Host("ann", "r", false);
  // Past the time in which a random join would wait for it to be set up.
  clock.Advance(local::RoomsServer::kSetUpWait);
  Guest& bob = Connect("bob");
  bob.rooms.JoinRandomRoom("C0 == 3");
  bob.rooms.JoinRoom("r");
  bob.rooms.JoinRoom("other");
  bob.rooms.RejoinRoom("r");
  bob.rooms.CreateRoom("r", {.seats = 2});
  bob.rooms.CreateRoom("seatless", {});
  Expect(bob.heard,
         {Refusal("random", NO_MATCH), Refusal("join", CLOSED), Refusal("join", NO_SUCH_ROOM),
          Refusal("join", NO_SEAT), Refusal("create", NAME_TAKEN), Refusal("create", BAD_OPTIONS)});

  ann.Say(kOpen, "open");
  Expect(ann.heard, {"ann:open"});
  Guest& newer = Connect("cat", "2");
  newer.rooms.JoinRandomRoom("C0 == 3");
  newer.rooms.JoinRoom("r");
  Expect(newer.heard, {Refusal("random", NO_MATCH), Refusal("join", NO_SUCH_ROOM)});
  bob.rooms.JoinRandomRoom("C0 == 4");
  bob.rooms.JoinRandomRoom("C0 == 3");
  bob.rooms.JoinRoom("r");
  Expect(bob.heard, {Refusal("random", NO_MATCH), "in r", Refusal("join", IN_A_ROOM)});

  bob.Say(kTellTime, "a");
  bob.Say(kToAll, "b");
  Expect(bob.heard, {"bob:a", "bob:b", "12:00"});
  Expect(ann.heard, {"bob entered", "bob:b", "12:00"});
  Guest& dan = Connect("dan");
  dan.rooms.JoinRoom("r");
  Expect(dan.heard, {Refusal("join", FULL)});
}

// Two players who look for a room at the same moment meet: a random join that finds none waits for
// a room that matches, made a moment before and not yet set up by its maker, and so does one that
// comes as another player's has just found none, before that player has made its room. A room
// that another filter asks for, or one that stays unlisted past its time to be set up, keeps
// nobody waiting longer.
TEST_F(Rooms, ARandomJoinWaitsForAMatchingRoomThatIsBeingSetUp) {
  const auto make = [&](Guest& maker, const std::string& room, const char* battle) {
    maker.rooms.CreateRoom(room,
                           {2, false, false, 120'000, 60'000, {Share(RoomProperty{"C0", battle})}});
    Expect(maker.heard, {"created", "in " + room});
  };
  Guest& ann = Connect("ann");
  make(ann, "r", "3");
  Guest& bob = Connect("bob");
  bob.rooms.JoinRandomRoom("C0 == 3");
  for (int poll = 0; poll < 20; ++poll) {
    Step();
  }
  EXPECT_TRUE(bob.heard.empty());
  ann.Say(kOpen, "open");
  Expect(bob.heard, {"in r"});
  Expect(ann.heard, {"ann:open", "bob entered"});

  Guest& cat = Connect("cat");
  make(cat, "s", "4");
  Guest& dan = Connect("dan");
  dan.rooms.JoinRandomRoom("C0 == 5");
  Expect(dan.heard, {Refusal("random", NO_MATCH)});
  dan.rooms.JoinRandomRoom("C0 == 4");
  for (int poll = 0; poll < 20; ++poll) {
    Step();
  }
  EXPECT_TRUE(dan.heard.empty());
  clock.Advance(local::RoomsServer::kSetUpWait);
  Expect(dan.heard, {Refusal("random", NO_MATCH)});
  dan.rooms.JoinRandomRoom("C0 == 4");
  Expect(dan.heard, {Refusal("random", NO_MATCH)});
  // One that the client has given up for another request goes unanswered.
  Guest& eve = Connect("eve");
  make(eve, "t", "6");
  dan.rooms.JoinRandomRoom("C0 == 6");
  dan.rooms.CreateRoom("u", {2, true, true, 120'000, 60'000, {}});
  Expect(dan.heard, {"created", "in u"});
  clock.Advance(local::RoomsServer::kSetUpWait);
  Wait(1);
  EXPECT_TRUE(dan.heard.empty());
  Expect(logic, {"ann joined", "bob joined", "cat joined", "eve joined", "dan joined"});

  // In the same moment, before either has made a room.
  clock.Advance(local::RoomsServer::kSetUpWait);
  Guest& fay = Connect("fay");
  Guest& gus = Connect("gus");
  fay.rooms.JoinRandomRoom("C0 == 7");
  gus.rooms.JoinRandomRoom("C0 == 7");
  Expect(fay.heard, {Refusal("random", NO_MATCH)});
  make(fay, "v", "7");
  EXPECT_TRUE(gus.heard.empty());
  fay.Say(kOpen, "open");
  Expect(gus.heard, {"in v"});
  Expect(logic, {"fay joined", "gus joined"});

  // Four in the same moment: the first makes a room, which the second joins; the third's wait ends
  // with none once that room is taken, since the first's miss has had its room, and it makes the
  // room that the fourth, whose wait ends with it, waits on for.
  clock.Advance(local::RoomsServer::kSetUpWait);
  Guest& hal = Connect("hal");
  Guest& ida = Connect("ida");
  Guest& jon = Connect("jon");
  Guest& kim = Connect("kim");
  for (Guest* guest : {&hal, &ida, &jon, &kim}) {
    guest->rooms.JoinRandomRoom("C0 == 8");
  }
  Expect(hal.heard, {Refusal("random", NO_MATCH)});
  make(hal, "w", "8");
  EXPECT_TRUE(ida.heard.empty() && jon.heard.empty() && kim.heard.empty());
  hal.Say(kOpen, "open");
  Expect(ida.heard, {"in w"});
  Expect(jon.heard, {Refusal("random", NO_MATCH)});
  EXPECT_TRUE(kim.heard.empty());
  make(jon, "x", "8");
  jon.Say(kOpen, "open");
  Expect(kim.heard, {"in x"});
  Expect(logic, {"hal joined", "ida joined", "jon joined", "kim joined"});
}

// Two players who look in the same moment meet however many others' random joins, which suit
// neither of them, find none around them: a new player's lesson, or its search for the bot. Each of
// the others asks while the one before it still keeps random joins waiting, and makes its room as
// soon as it has found none, as the client does.
TEST_F(Rooms, TwoWhoLookTogetherMeetWhileOthersFindNoneAroundThem) {
  struct Others {
    const char* what;
    const char* filter;
    bool listsRoom;
  };
  constexpr int kOthers = 12;
  const Others cases[] = {{"lessons", "C0 == 'new{}'", false},
                          {"searches for the bot", "C0 == 9 AND C3 == 'BOT'", true}};
  const auto play = [&](Guest& guest, const std::string& room, const char* battle, bool lists) {
    for (const std::string& line : std::exchange(guest.heard, {})) {
      if (line == Refusal("random", NO_MATCH)) {
        guest.rooms.CreateRoom(
            room, {2, false, false, 120'000, 60'000, {Share(RoomProperty{"C0", battle})}});
      } else if (line == "created" && lists) {
        guest.Say(kOpen, "open");
      }
    }
  };
  int version = 0;
  for (const auto& [what, filter, listsRoom] : cases) {
    SCOPED_TRACE(what);
    const std::string v = std::to_string(++version);
    std::vector<Guest*> others;
    for (int other = 0; other < kOthers; ++other) {
      others.push_back(&Connect(fmt::format("new{}_{}", other, v), v));
    }
    Guest& cat = Connect("cat" + v, v);
    Guest& dan = Connect("dan" + v, v);
    // Half a second at a time: one of the others asks each second, the two at 4 s.
    for (int half = 0; half < 4 * kOthers; ++half) {
      if (half % 2 == 0 && half / 2 < kOthers) {
        others[half / 2]->rooms.JoinRandomRoom(fmt::format(fmt::runtime(filter), half / 2));
      }
      if (half == 8) {
        cat.rooms.JoinRandomRoom("C0 == 8");
        dan.rooms.JoinRandomRoom("C0 == 8");
      }
      for (int poll = 0; poll < 10; ++poll) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        for (std::size_t i = 0; i < others.size(); ++i) {
          play(*others[i], fmt::format("new{}_{}", i, v), "9", listsRoom);
        }
        play(cat, "cat" + v, "8", true);
        play(dan, "dan" + v, "8", true);
      }
      clock.Advance(TimeSpan::FromMilliseconds(500));
    }
    EXPECT_FALSE(cat.rooms.roomName().empty());
    EXPECT_EQ(cat.rooms.roomName(), dan.rooms.roomName());
    clock.Advance(local::RoomsServer::kSetUpWait);
  }
}

// A room holds only what fits the bound, whatever the frame could carry; a room of our client's
// shape, its longest name and eight properties of a version's and ids' widths, fits well inside.
TEST_F(Rooms, ARoomHoldsNoMoreNameAndPropertiesThanItsBound) {
  constexpr std::size_t kBound = local::RoomsServer::kLargestRoom;
  const auto properties = [](std::size_t count, std::size_t valueBytes) {
    List<Ref<RoomProperty>> list;
    for (std::size_t i = 0; i < count; ++i) {
      list.push_back(Share(RoomProperty{fmt::format("C{}", i), std::string(valueBytes, '7')}));
    }
    return list;
  };
  Guest& ann = Connect("ann");
  const struct {
    std::string name;
    List<Ref<RoomProperty>> properties;
  } tried[] = {
      {std::string(kBound + 1, 'n'), {}},
      {"long value", properties(1, kBound)},
      {"many empty", properties(kBound / local::RoomsServer::kPropertyCost, 0)},
  };
  for (const auto& room : tried) {
    ann.rooms.CreateRoom(room.name, {.seats = 2, .properties = room.properties});
    Expect(ann.heard, {Refusal("create", BAD_OPTIONS)});
  }
  const std::string ours = fmt::format("friendCoop{}_{}", std::string(24, 'u'), INT64_MAX);
  ann.rooms.CreateRoom(ours, {.seats = 2, .properties = properties(8, 40)});
  Expect(ann.heard, {"created", "in " + ours});
}

TEST_F(Rooms, ADesertedRoomIsNotMatchedAndEndsWithTheLastSeat) {
  Guest& ann = Host("ann", "r");
  ann.Say(kToAll, "echoed too late");
  ann.rooms.LeaveRoom();
  Expect(ann.heard, {"lobby"});
  Guest& bob = Connect("bob");
  bob.rooms.JoinRandomRoom("C0 == 3");
  Expect(bob.heard, {Refusal("random", NO_MATCH)});

  // The room's own time is shorter than the seat's.
  Wait(119);
  Expect(logic, {"ann went"});
  Wait(1);
  Expect(logic, {"ann left", "end"});
  ann.rooms.RejoinRoom("r");
  Expect(ann.heard, {Refusal("join", NO_SUCH_ROOM)});
}

TEST_F(Rooms, ASeatIsKeptForItsTime) {
  Host("ann", "r");
  Guest& bob = Connect("bob");
  bob.rooms.JoinRoom("r");
  Expect(bob.heard, {"in r"});
  bob.rooms.Disconnect();
  EXPECT_EQ(bob.rooms.state(), RoomsState::Disconnecting);
  Expect(bob.heard, {"ByClient"});
  EXPECT_EQ(bob.rooms.state(), RoomsState::Disconnected);
  Expect(logic, {"bob joined", "bob dropped"});

  Wait(119);
  bob.rooms.Reconnect();
  Expect(bob.heard, {"lobby"});
  bob.rooms.RejoinRoom("r");
  Expect(bob.heard, {"in r"});
  bob.rooms.LeaveRoom();
  Expect(logic, {"bob rejoined", "bob went"});
  // A jump of the clock ends the seat but drops no connection.
  clock.Advance(TimeSpan::FromSeconds(120));
  Expect(logic, {"bob left"});
  bob.rooms.RejoinRoom("r");
  Expect(bob.heard, {"lobby", Refusal("join", NO_SEAT)});
}

// A player who comes back with the same version hears, before the lobby, which room keeps its seat
// and what the room's logic notes of it; a room whose logic has nothing to note says nothing, nor
// does a seat that was given up, and the answer to a leave names no seat.
TEST_F(Rooms, AReturningPlayerHearsAtItsHelloWhichRoomKeepsItsSeat) {
  Guest& ann = Host("ann", "r");
  Guest& bob = Connect("bob");
  bob.rooms.JoinRoom("r");
  Expect(bob.heard, {"in r"});
  bob.Say(kNoteSeat, "x");
  Expect(bob.heard, {"bob:x"});
  bob.rooms.LeaveRoom();
  Expect(bob.heard, {"lobby"});
  ann.rooms.Disconnect();
  Expect(ann.heard, {"bob entered", "ByClient"});
  Expect(logic, {"bob joined", "bob went", "ann dropped"});

  ann.rooms.Reconnect();
  Expect(ann.heard, {"lobby"});
  bob.rooms.Disconnect();
  Expect(bob.heard, {"ByClient"});
  bob.rooms.Reconnect();
  Expect(bob.heard, {"seat in r: note of bob", "lobby"});
  Guest& newer = Connect("bob", "2");
  EXPECT_TRUE(newer.heard.empty());

  clock.Advance(TimeSpan::FromSeconds(120));
  Expect(logic, {"ann left", "bob left", "end"});
  bob.rooms.Disconnect();
  Expect(bob.heard, {"ByClient"});
  bob.rooms.Reconnect();
  Expect(bob.heard, {"lobby"});
}

// What it left behind may then end: its player will not be back.
TEST_F(Rooms, AMemberAwayFromARoomWhoEntersAnotherIsElsewhere) {
  Host("ann", "r");
  Guest& bob = Connect("bob");
  bob.rooms.JoinRoom("r");
  Expect(bob.heard, {"in r"});
  bob.rooms.LeaveRoom();
  Expect(bob.heard, {"lobby"});
  Expect(logic, {"bob joined", "bob went"});

  bob.rooms.CreateRoom("s", {2, true, true, 120'000, 60'000, {}});
  Expect(bob.heard, {"created", "in s"});
  Expect(logic, {"bob elsewhere", "bob joined"});
  // Back in its own seat of r, it is away from s.
  bob.rooms.LeaveRoom();
  Expect(bob.heard, {"lobby"});
  bob.rooms.RejoinRoom("r");
  Expect(bob.heard, {"in r"});
  Expect(logic, {"bob went", "bob elsewhere", "bob rejoined"});
  // Ann's old connection to r still stands when she makes another room, as after a restart whose
  // old connection has not been seen to drop: she is elsewhere for r all the same.
  Guest& annAgain = Connect("ann");
  annAgain.rooms.CreateRoom("t", {2, true, true, 120'000, 60'000, {}});
  Expect(annAgain.heard, {"created", "in t"});
  Expect(logic, {"ann elsewhere", "ann joined"});
}

TEST_F(Rooms, ARejoinWaitsUntilTheOldConnectionHasTimedOut) {
  Host("ann", "r", false).frozen = true;
  Guest& again = Connect("ann");
  again.rooms.RejoinRoom("r");
  Expect(again.heard, {"join refused 32746"});
  Wait(16);
  again.rooms.RejoinRoom("r");
  Expect(again.heard, {"in r"});
  Expect(logic, {"ann dropped", "ann rejoined"});
}

TEST_F(Rooms, EachEndOfAConnectionIsReportedWithItsCause) {
  Guest& ann = Host("ann", "r");
  ann.rooms.Connect({server->host(), "ann", "Nick", "1", SessionOf("bob")});
  Expect(ann.heard, {"TicketExpired"});
  Expect(logic, {"ann dropped"});
  ann.rooms.Connect({server->host(), "ann", "Nick", "1", SessionOf("ann")});
  Expect(ann.heard, {"lobby"});
  // A service that stands echoes the keep-alive, and is heard all along.
  Wait(7);
  EXPECT_TRUE(ann.rooms.isHeardLately());
  server.emplace(clock, nullptr, nullptr);
  Expect(ann.heard, {"Lost"});
  EXPECT_FALSE(ann.rooms.isHeardLately());
  EXPECT_FALSE(ann.rooms.isInRoom());
  ann.rooms.Connect({"127.0.0.1:1", "ann"});
  Expect(ann.heard, {"Unreachable"});
  const TcpListener mute;
  ann.rooms.Connect({fmt::format("127.0.0.1:{}", mute.port()), "ann"});
  const int silence = static_cast<int>(TcpRoomsClient::kServerSilence.totalSeconds());
  Wait(3);
  EXPECT_FALSE(ann.rooms.isHeardLately());
  Wait(silence - 4);
  Expect(ann.heard, {});
  Wait(2);
  Expect(ann.heard, {"TimedOut"});
}

TEST_F(Rooms, BadPeersAreDroppedAndHarmNobody) {
  using namespace RoomsProtocol;
  const auto frame = [](const auto& record) {
    Bytes body = MsgPack::Write(record);
    body.insert(body.begin(), static_cast<std::uint8_t>(record.kKind));
    return WriteFrame(body);
  };
  const Bytes hello = frame(Hello{"eve", "Eve", "1", SessionOf("eve")});
  const std::vector<Bytes> attacks[] = {
      {frame(Join{"r"})},
      {frame(Hello{})},
      {frame(Hello{"ann", "Eve", "1", SessionOf("eve")}), frame(Join{"r"})},
      {hello, frame(Hello{"ann", "Eve", "1"}), frame(Join{"r"})},
      {hello, frame(Create{"no options"})},
      {hello, frame(Joined{"r"})},
      {hello, WriteFrame("\x04\xc1")},
      {Bytes{0x7f, 0, 0, 0}},
  };
  Guest& ann = Host("ann", "r");
  for (const auto& attack : attacks) {
    TcpConnection eve("127.0.0.1", server->port());
    for (const Bytes& bytes : attack) {
      eve.Send(bytes);
    }
    EXPECT_TRUE(StepUntil([&] { return eve.Poll(), eve.isClosed(); })) << &attack - attacks;
  }

  const ExpectError error("bad input");
  ann.Say(kThrow, "");
  ann.Say(kToAll, "still here");
  Expect(ann.heard, {"problem", "ann:still here"});
  Expect(logic, {});
}

// No peer's flood or stall costs the service more than an honest client's pace: one that sends
// more, says no hello or leaves a frame half-sent is hung up on, and pings past the client's pace
// go unanswered, while the player beside them plays on.
TEST_F(Rooms, FloodsAndStallsAreHungUpOnAndAPlayerPlaysOn) {
  using namespace RoomsProtocol;
  const auto frame = [](const auto& record) {
    Bytes body = MsgPack::Write(record);
    body.insert(body.begin(), static_cast<std::uint8_t>(record.kKind));
    return WriteFrame(body);
  };
  const auto times = [](const Bytes& bytes, std::size_t count, Bytes all = {}) {
    for (std::size_t i = 0; i < count; ++i) {
      all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
  };
  const auto listen = [](TcpConnection& peer, Bytes& heard) {
    const Bytes bytes = peer.Poll();
    heard.insert(heard.end(), bytes.begin(), bytes.end());
    return peer.isClosed();
  };
  const Bytes ping = frame(Ping{});
  const Bytes hello = frame(Hello{"eve", "Eve", "1", SessionOf("eve")});
  const Bytes halfFrame(ping.begin(), ping.end() - 1);
  Guest& ann = Host("ann", "r");
  struct Case {
    const char* name;
    Bytes sent;
    int secondsAfter;
    bool closed;
  };
  const Case cases[] = {
      {"pings before the hello", times(ping, local::RoomsServer::kFramesBeforeHello + 1), 0, true},
      {"a hello and its region ping", times(ping, 1, hello), 0, false},
      {"pings past the pace", times(ping, local::RoomsServer::kFramesPerSecond + 1, hello), 0,
       true},
      {"a frame half-sent", times(halfFrame, 1, hello), 5, true},
      {"a frame half-sent for less than its time", times(halfFrame, 1, hello), 4, false},
      {"no hello", Bytes{}, 15, true},
  };
  for (const Case& one : cases) {
    TcpConnection eve("127.0.0.1", server->port());
    eve.Send(one.sent);
    Bytes heard;
    StepUntil([&] { return listen(eve, heard); });
    for (int second = 0; second < one.secondsAfter; ++second) {
      clock.Advance(TimeSpan::FromSeconds(1));
      Step();
      listen(eve, heard);
    }
    EXPECT_EQ(StepUntil([&] { return listen(eve, heard); }), one.closed) << one.name;
    // Before its hello a peer hears the echo of one ping at most.
    FrameReader reader(RoomsLink::kLargestFrame);
    reader.Append(heard);
    int pings = 0;
    while (const auto echo = reader.Next()) {
      pings += echo->body.front() == static_cast<std::uint8_t>(Kind::PING) ? 1 : 0;
    }
    EXPECT_LE(pings, 1) << one.name;
  }
  ann.Say(kToAll, "still here");
  Expect(ann.heard, {"ann:still here"});
}

// A crowd that comes at once, each with its hello, all stand: the service takes only so many
// newcomers in a poll and reads their hellos before it takes more, so that the crowd behind them
// never counts them as waiting and pushes them out, and a crowd that comes again as fast as it is
// hung up never keeps the service from its other work.
TEST_F(Rooms, ACrowdThatSaysItsHellosAtOnceAllStands) {
  using namespace RoomsProtocol;
  const std::size_t crowd = 3 * local::PeerLimits::kMaxWaitingPerAddress;
  std::vector<std::unique_ptr<TcpConnection>> peers;
  for (std::size_t number = 0; number < crowd; ++number) {
    const std::string userId = fmt::format("crowd{}", number);
    Bytes body = MsgPack::Write(Hello{userId, "Crowd", "1", SessionOf(userId)});
    body.insert(body.begin(), static_cast<std::uint8_t>(Hello::kKind));
    peers.push_back(std::make_unique<TcpConnection>("127.0.0.1", server->port()));
    peers.back()->Send(WriteFrame(body));
  }
  std::vector<Bytes> heard(crowd);
  const auto inLobby = [&](std::size_t number) {
    FrameReader reader(RoomsLink::kLargestFrame);
    reader.Append(heard[number]);
    while (const auto frame = reader.Next()) {
      if (frame->body.front() == static_cast<std::uint8_t>(Kind::IN_LOBBY)) {
        return true;
      }
    }
    return false;
  };
  std::size_t closed = 0;
  StepUntil([&] {
    std::size_t settled = 0;
    closed = 0;
    for (std::size_t number = 0; number < crowd; ++number) {
      const Bytes bytes = peers[number]->Poll();
      heard[number].insert(heard[number].end(), bytes.begin(), bytes.end());
      closed += peers[number]->isClosed() ? 1 : 0;
      settled += peers[number]->isClosed() || inLobby(number) ? 1 : 0;
    }
    return settled == crowd;
  });
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(std::ranges::all_of(std::views::iota(std::size_t{0}, crowd), inLobby));
}

// Connections that wait in the listener's queue, more than a few a poll, each saying nothing yet,
// and a player behind them with its hello: a poll takes them all and reads each as it is taken, so
// the player is in the lobby at once instead of waiting behind the crowd for its turn in the queue.
TEST_F(Rooms, APlayerBehindACrowdInTheQueueIsAnsweredInOnePoll) {
  using namespace RoomsProtocol;
  std::vector<std::unique_ptr<TcpConnection>> crowd;
  for (std::size_t number = 0; number < local::PeerLimits::kMaxWaitingPerAddress; ++number) {
    crowd.push_back(std::make_unique<TcpConnection>("127.0.0.1", server->port()));
  }
  Bytes body = MsgPack::Write(Hello{"ann", "Ann", "1", SessionOf("ann")});
  body.insert(body.begin(), static_cast<std::uint8_t>(Hello::kKind));
  TcpConnection player("127.0.0.1", server->port());
  player.Send(WriteFrame(body));
  const double deadline = MonotonicSeconds() + 5;
  while (player.isSending() && MonotonicSeconds() < deadline) {
    player.Poll();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server->Poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  FrameReader reader(RoomsLink::kLargestFrame);
  reader.Append(player.Poll());
  const auto frame = reader.Next();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->body.front(), static_cast<std::uint8_t>(Kind::IN_LOBBY));
}

}  // namespace
}  // namespace qx
