// A master's battle in a room of the local rooms service, followed by the clients of the room's
// creator and of the joiner over loopback TCP. Each client's inputs go to the server as commands,
// which the server applies as its battle rooms do; after every batch both clients must show the
// master's battle.
#include <algorithm>
#include <list>
#include <optional>
#include <set>

#include "battle/core/defenders.h"
#include "battle/net/same_battle.h"
#include "battle/net/tcp_rooms_client.h"
#include "battle/restore/battle_restore.h"
#include "data/wire/inputs.h"
#include "engine/time/clock.h"
#include "local_server/battle/battle_inputs.h"
#include "local_server/battle/battle_rejoin.h"
#include "local_server/rooms/rooms_server.h"

namespace qx {
namespace {

constexpr float kTick = 0.125f;
constexpr int kTicks = 280;
constexpr char kRoom[] = "battle_1_DEV";
constexpr char kBattleId[] = "battle";
constexpr char kCreator[] = "creator";
constexpr char kJoiner[] = "joiner";
// The service here takes this one session of both users.
constexpr char kSession[] = "session";
constexpr std::uint8_t kPackets = static_cast<std::uint8_t>(NCommand::PACKETS);
constexpr double kPatienceSeconds = 5;

// Takes the members' inputs to the master battle, as the server's battle rooms do, and brings a
// member that comes back in as they do: its START is answered with the battle's start and its
// snapshot, and the battle waits for its READY.
class MasterRoom : public local::RoomLogic {
 public:
  MasterRoom(local::Room& room, MasterBattle& battle, int& inputs)
      : _room(room), _battle(battle), _inputs(inputs) {}

  // Whether a member that came back has said READY since it took the snapshot.
  bool isPreparing() const { return !_preparing.empty(); }

  void OnMemberJoined(const std::string&) override {}
  void OnMemberRejoined(const std::string& userId) override { _connecting.insert(userId); }
  void OnMemberAway(const std::string& userId, local::AwayReason) override {
    _connecting.erase(userId);
    _preparing.erase(userId);
  }
  void OnMemberLeft(const std::string&) override {}
  void OnMemberElsewhere(const std::string&) override {}
  void OnEvent(const std::string& userId, std::uint8_t code, ByteView payload) override {
    ++_inputs;
    if (static_cast<NCommand>(code) == NCommand::BATTLE_COMMAND) {
      return OnBattleCommand(userId, local::ReadInput<NBattleCommandData>(payload).command);
    }
    local::ApplyInput({_battle, _speed, userId == kCreator}, static_cast<NCommand>(code), payload,
                      /*mayCheat=*/false);
  }
  void Tick(DateTime) override {}
  Bytes Kept() const override { return {}; }

 private:
  void OnBattleCommand(const std::string& userId, NBattleCommand command) {
    if (command == NBattleCommand::START && _connecting.erase(userId)) {
      PacketsData batch;
      local::AddRejoin(_battle, {.battleId = kBattleId, .creator = kCreator}, batch);
      _room.Send(userId, kPackets, MPSerializer::Serialize(batch));
      _preparing.insert(userId);
    } else if (command == NBattleCommand::READY) {
      _preparing.erase(userId);
    }
  }

  local::Room& _room;
  MasterBattle& _battle;
  int& _inputs;
  local::BattleSpeed _speed;
  std::set<std::string> _connecting;
  std::set<std::string> _preparing;
};

// A client's battle that hears its events through the rooms service and says its inputs there.
struct SocketClient : RoomsListener {
  SocketClient(const Clock& clock, bool isCreator) : isCreator(isCreator), rooms(clock) {
    rooms.SetListener(this);
    NewBattle();
  }
  ~SocketClient() override { rooms.SetListener(nullptr); }

  const char* userId() const { return isCreator ? kCreator : kJoiner; }
  bool isPlaying() const { return inRoom && peer; }

  // A client that has been away builds its battle anew, as from a rejoin's battle start.
  FollowingClient& NewBattle() {
    peer = std::make_unique<FollowingClient>(isCreator);
    peer->contexts.network.eventSink = [this](std::uint8_t code, Bytes record) {
      rooms.QueueEvent(code, std::move(record));
      ++said;
    };
    return *peer;
  }

  template <class Record>
  void Say(const Record& record) {
    NetworkExtension::SendCommand(peer->contexts, record);
  }

  void Drop() {
    inRoom = false;
    inLobby = false;
    isDropping = true;
    rooms.Disconnect();
  }

  void OnPingResult(const std::vector<RoomsRegion>&) override {}
  void OnConnectedToMaster() override { inLobby = true; }
  void OnDisconnected(DisconnectCause cause) override {
    if (!std::exchange(isDropping, false)) {
      ADD_FAILURE() << "disconnected: " << EnumName(cause);
    }
  }
  void OnCreatedRoom() override {}
  void OnJoinedRoom() override { inRoom = true; }
  void OnCreateRoomFailed(RoomRefusal reason, const std::string&) override {
    ADD_FAILURE() << "create refused " << static_cast<int>(reason);
  }
  void OnJoinRoomFailed(RoomRefusal reason, const std::string&) override {
    ADD_FAILURE() << "join refused " << static_cast<int>(reason);
  }
  void OnJoinRandomFailed(RoomRefusal, const std::string&) override {}
  void OnPlayerEnteredRoom(const std::string&) override {}
  void OnEvent(std::uint8_t code, ByteView payload) override {
    if (code == kPackets) {
      batches.push_back(payload.ToBytes());
    }
  }
  void OnErrorInfo(const std::string& text) override { ADD_FAILURE() << text; }

  bool isCreator;
  std::unique_ptr<FollowingClient> peer;
  TcpRoomsClient rooms;
  bool isDropping = false;
  bool inLobby = false;
  bool inRoom = false;
  int said = 0;
  std::list<Bytes> batches;
};

class SocketBattleTest : public SameBattleFixture {
 protected:
  SocketBattleTest() { DealTwoPlayerDecks(); }

  void Step() {
    server.Poll();
    for (SocketClient& client : clients) {
      client.rooms.Poll();
      client.rooms.Flush();
    }
  }

  template <class Condition>
  void StepUntil(Condition done, std::string_view what) {
    const double deadline = MonotonicSeconds() + kPatienceSeconds;
    while (!done() && MonotonicSeconds() < deadline) {
      Step();
    }
    ASSERT_TRUE(done()) << "waited in vain for " << what;
  }

  void EnterRoom() {
    for (SocketClient& client : clients) {
      client.rooms.Connect({server.host(), client.userId(), "Nick", "1_DEV", kSession});
      StepUntil([&] { return client.inLobby; }, "the lobby");
      if (client.isCreator) {
        client.rooms.CreateRoom(
            kRoom, {.seats = 2, .open = true, .seatKeptMs = 120'000, .roomKeptMs = 60'000});
      } else {
        client.rooms.JoinRoom(kRoom);
      }
      StepUntil([&] { return client.inRoom; }, "the room");
    }
  }

  // Until the room has heard all that the clients have said since the last time, and `done`.
  template <class Condition>
  void AwaitWhatWasSaid(Condition done, std::string_view what) {
    int said = 0;
    for (SocketClient& client : clients) {
      said += std::exchange(client.said, 0);
    }
    StepUntil([&] { return inputs == said && done(); }, what);
    inputs = 0;
  }

  // A merge, and now and then a build or a grade-up, as a player would ask for them.
  void MakeAnyInput(SocketClient& client) {
    const Contexts& own = client.peer->contexts;
    const auto anyTower = [&] {
      const GameEntity* tower =
          Rules::FindById(own, Side::Field(own, true)[random.Pick(FieldExtension::kCells)]);
      return tower ? tower->networkId().value : kNoId;
    };
    if (const int from = anyTower(), to = anyTower(); from != kNoId && to != kNoId) {
      client.Say(InputTowerMergeData{from, to});
    }
    if (const int choice = random.Range(0, 6); choice < 2) {
      client.Say(InputTowerBuildData{});
    } else if (choice == 2) {
      client.Say(InputTowerGradeUpData{
          static_cast<std::uint16_t>(random.Pick(Side::Deck(own, true))->libTower->id)});
    }
  }

  // How a client is away for a while: its connection cut, or the whole client ended and started
  // anew.
  struct Absence {
    bool isCreator;
    int fromTick;
    int ticks;
    bool restarts;
  };

  void Leave(const Absence& absence) {
    SocketClient& client = Client(absence.isCreator);
    if (!absence.restarts) {
      client.Drop();
      return;
    }
    clients.remove_if([&](const SocketClient& it) { return &it == &client; });
  }

  // Back in the room, the client says START as a new one would, and the server's answer starts its
  // battle anew from the snapshot. It then drops battle events until the server's READY.
  void Return(const Absence& absence, MasterBattle& master) {
    const auto find = [&] {
      return std::ranges::find(clients, absence.isCreator, &SocketClient::isCreator);
    };
    if (find() == clients.end()) {
      SocketClient& client = clients.emplace_back(clock, absence.isCreator);
      client.rooms.Connect({server.host(), client.userId(), "Nick", "1_DEV", kSession});
    } else {
      find()->rooms.Reconnect();
    }
    SocketClient& client = *find();
    StepUntil([&] { return client.inLobby; }, "the lobby");
    client.rooms.RejoinRoom(kRoom);
    StepUntil([&] { return client.inRoom; }, "the room again");
    Restart(client, master);
  }

  // The server answers its START with the battle's start and the snapshot, and holds the battle
  // until its READY.
  void Restart(SocketClient& client, MasterBattle& master) {
    // Held for a boss, the battle waits for both.
    if (master.isHeld()) {
      waiting = {kCreator, kJoiner};
    }
    FollowingClient& peer = client.NewBattle();
    client.Say(NBattleCommandData{NBattleCommand::START});
    StepUntil([&] { return !client.batches.empty(); }, "the battle's start");
    std::optional<BattleStartData> start;
    const auto startAnew = [&](NCommand cmd, BattleEventDispatcher::Payload data) {
      if (cmd == NCommand::BATTLE_START) {
        start = *MPSerializer::Deserialize<BattleStartData>(data);
        StartRejoined(peer, *start);
      }
    };
    peer.dispatcher.OnBatch(client.batches.front(), startAnew);
    client.batches.pop_front();
    ASSERT_TRUE(start.has_value()) << "no battle start";
    EXPECT_TRUE(start->reconnect);
    EXPECT_EQ(start->creator, kCreator);
    EXPECT_EQ(start->siegeData != nullptr, battle->type == BattleType::CLAN_WAR_SIEGE);
    ExpectSameBattle(master.contexts(), peer, {.charges = false, .restored = true});
    // Meanwhile the other side goes on asking, which the held battle refuses.
    for (SocketClient& other : clients) {
      if (&other != &client && other.isPlaying()) {
        MakeAnyInput(other);
      }
    }
    client.Say(NBattleCommandData{NBattleCommand::READY});
    peer.contexts.global.ReplaceGameState(GameState::WAIT);
    AwaitWhatWasSaid([&] { return !logic->isPreparing(); }, "the READY");
    waiting.insert(client.userId());
    chargesAreDue = true;
  }

  // As the client's controller starts a battle that it comes back to: a siege meets the defenders
  // that the start names.
  void StartRejoined(FollowingClient& peer, const BattleStartData& start) {
    const List<Ref<DefenderProfile>> own = setup.defenders;
    if (start.siegeData) {
      peer.contexts.global.ReplaceLibrary(library);
      setup.defenders = DefendersExtension::GetDefenders(peer.contexts, start.siegeData->defenders);
    }
    StartClient(peer.contexts, peer.isCreator);
    setup.defenders = own;
  }

  void TellTheTick(const PacketsData& batch, const std::set<std::string>& waited) {
    const Ref<PacketData> ready = MPSerializer::ToPacket(NBattleCommandData{NBattleCommand::READY});
    for (const char* userId : {kCreator, kJoiner}) {
      PacketsData told = batch;
      if (waited.contains(userId)) {
        told.packets.Insert(0, ready);
      }
      room->Send(userId, kPackets, MPSerializer::Serialize(told));
    }
  }

  SocketClient& Client(bool isCreator) {
    return *std::ranges::find(clients, isCreator, &SocketClient::isCreator);
  }

  void Play(BattleType type, std::vector<Absence> absences = {}) {
    battle->type = type;
    library->globals->syncDivide = 1;
    const bool siege = type == BattleType::CLAN_WAR_SIEGE;
    for (const bool isCreator : {true, false}) {
      if (isCreator || !siege) {
        StartClient(clients.emplace_back(clock, isCreator).peer->contexts, isCreator);
      }
    }
    PacketsData batch;
    MasterBattle master(library, {setup, random.NextBits()}, [&](std::uint8_t cmd, Bytes data) {
      batch.packets.push_back(Share(PacketData{static_cast<NCommand>(cmd), std::move(data)}));
    });
    masterBattle = &master;
    EnterRoom();
    for (int tick = 0; tick < kTicks && !master.outcome() && !HasFailure(); ++tick) {
      SCOPED_TRACE(fmt::format("tick {}", tick));
      for (const Absence& absence : absences) {
        if (tick == absence.fromTick) {
          Leave(absence);
        } else if (tick == absence.fromTick + absence.ticks) {
          Return(absence, master);
        }
      }
      for (SocketClient& client : clients) {
        if (client.isPlaying()) {
          MakeAnyInput(client);
        }
      }
      AwaitWhatWasSaid([] { return true; }, "the inputs");
      // The server's READY goes to those that wait: after a boss everyone, after a rejoin the one
      // that came back, who then learns the Cronos charges.
      if (master.isHeld()) {
        if (waiting.empty()) {
          waiting = {kCreator, kJoiner};
        }
        master.Resume();
        if (std::exchange(chargesAreDue, false)) {
          master.SendCronosCharges();
        }
      }
      master.Tick(kTick);
      TellTheTick(std::exchange(batch, {}), std::exchange(waiting, {}));
      for (SocketClient& client : clients) {
        if (!client.isPlaying()) {
          continue;
        }
        StepUntil([&] { return !client.batches.empty(); }, "the batch");
        client.peer->dispatcher.OnBatch(client.batches.front());
        client.batches.pop_front();
        client.peer->PlayFrame(kTick);
        ExpectSameBattle(master.contexts(), *client.peer);
        if (siege) {
          EXPECT_EQ(ShownDefender(client.peer->contexts),
                    DefenderBattleExtension::Standing(master.contexts()));
        }
      }
    }
    EXPECT_GT(Side::Statistic(master.contexts(), true).build, 0);
    EXPECT_TRUE(siege || Side::Statistic(master.contexts(), false).build > 0);
    EXPECT_GT(Side::Statistic(master.contexts(), true).damage, 0);
    for (const Absence& absence : absences) {
      EXPECT_TRUE(Client(absence.isCreator).isPlaying()) << "the battle ended too soon";
    }
  }

  ManualClock clock;
  MasterBattle* masterBattle = nullptr;
  local::Room* room = nullptr;
  MasterRoom* logic = nullptr;
  // Who has not yet heard the server's READY, and whether a snapshot brought one of them back.
  std::set<std::string> waiting;
  bool chargesAreDue = false;
  int inputs = 0;
  local::RoomsServer server{
      clock, [](const std::string&, const std::string& session) { return session == kSession; },
      [this](local::Room& created) {
        room = &created;
        auto made = std::make_unique<MasterRoom>(created, *masterBattle, inputs);
        logic = made.get();
        return made;
      }};
  std::list<SocketClient> clients;
};

TEST_P(SocketBattleTest, Pvp) {
  Play(BattleType::PVP);
}

TEST_P(SocketBattleTest, Coop) {
  Play(BattleType::COOP);
}

// The creator's connection is cut, and later the joiner's client ends and starts again.
TEST_P(SocketBattleTest, ClientsThatWereAwayGoOnWithTheMastersBattle) {
  Play(BattleType::PVP, {{.isCreator = true, .fromTick = 60, .ticks = 30, .restarts = false},
                         {.isCreator = false, .fromTick = 120, .ticks = 40, .restarts = true}});
}

// The player's client ends and starts again, and later its connection is cut.
TEST_P(SocketBattleTest, ASiegeClientThatWasAwayShowsTheMastersDefender) {
  SetUpSiege([this](int) { return AnySkill(); });
  Play(BattleType::CLAN_WAR_SIEGE,
       {{.isCreator = true, .fromTick = 40, .ticks = 20, .restarts = true},
        {.isCreator = true, .fromTick = 150, .ticks = 20, .restarts = false}});
}

INSTANTIATE_TEST_SUITE_P(, SocketBattleTest, testing::Range(0, kTwoPlayerBattles));

}  // namespace
}  // namespace qx
