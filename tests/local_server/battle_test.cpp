#include "data/player/player_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/wire/inputs.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"
#include "data/wire/rooms_link.h"
#include "data/wire/service_commands.h"
#include "server_test.h"
#include "support/expect_error.h"

namespace qx::local {
namespace {

using enum NCommand;

constexpr int kPvpBattle = 1;
constexpr int kCoopBattle = 2;
constexpr int kSeatKeptMs = 120000;
constexpr TimeSpan kPoll{kTicksPerSecond / 10};

// One player in a room, who speaks the protocol by hand.
class BattleServer : public ServerTest {
 protected:
  void Connect() {
    const std::string host = servers.photonServers[0]->host;
    const std::size_t colon = host.find(':');
    link = std::make_unique<RoomsLink>(
        std::make_unique<TcpConnection>(host.substr(0, colon), std::stoi(host.substr(colon + 1))),
        clock);
    link->Send(RoomsProtocol::Hello{player.userId, "Ann", "1"});
  }

  void Say(NCommand command, Bytes payload) {
    link->Send(RoomsProtocol::Event{static_cast<std::uint8_t>(command), std::move(payload)});
  }
  template <class Record>
  void Say(const Record& record) {
    Say(Record::kCommand, MPSerializer::Serialize(record));
  }
  template <class Payload>
  void Say(NServiceCommand command, const Payload& payload) {
    Say(MPSerializer::ToServicePacket(command, payload));
  }

  void Step() {
    clock.Advance(kPoll);
    link->Send(RoomsProtocol::Ping{});
    server->Poll();
    for (const RoomsMessage& message : link->Poll()) {
      if (message.kind == RoomsProtocol::Kind::EVENT) {
        const auto batch = MPSerializer::Deserialize<PacketsData>(
            message.As<RoomsProtocol::Event>().payload.items());
        for (const Ref<PacketData>& packet : batch->packets) {
          heard[packet->cmd].push_back(packet->data.items());
        }
      }
    }
  }

  // Takes the oldest such command, and waits for it if need be.
  Bytes Await(NCommand command) {
    for (int step = 0; heard[command].empty(); ++step) {
      Check(step < 10000, "command {} never came", static_cast<int>(command));
      Step();
    }
    Bytes record = heard[command].front();
    heard[command].erase(heard[command].begin());
    return record;
  }
  template <class Record>
  Record Await() {
    return *MPSerializer::Deserialize<Record>(Await(Record::kCommand));
  }

  // Everything said before has been dealt with.
  void CatchUp() {
    Say(BattlePingData{});
    Await(BATTLE_PING);
    Say(BattlePingData{});
    Await(BATTLE_PING);
  }

  static PlayerInfoData Beginner() {
    PlayerInfoData info{.boardId = 1, .critDamage = 2, .rank = 1};
    for (std::uint16_t id = 1; id <= 5; ++id) {
      info.towers.push_back(Share(TowerProfileData{id, 1}));
    }
    return info;
  }

  void OpenRoom(int battleId, bool tutorial = false) {
    Connect();
    link->Send(RoomsProtocol::Create{
        "room", Share(RoomOptions{.seats = 2,
                                  .seatKeptMs = kSeatKeptMs,
                                  .roomKeptMs = 60000,
                                  .properties = {Share(RoomProperty{"C0", "1"})}})});
    Say(RoomInitData{
        .visible = true, .open = true, .battleId = battleId, .tutorial = tutorial, .battleNum = 9});
    Await(ROOM_INIT);
    Say(Beginner());
    Say(NBattleCommandData{NBattleCommand::START});
  }

  void StartAgainstBot(int battleId, bool tutorial = false) {
    OpenRoom(battleId, tutorial);
    Await(BATTLE_BOT);
    Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
    Say(NBattleCommandData{NBattleCommand::START});
    EXPECT_EQ(Await<BattleStartData>().creator, player.userId);
    GetReady();
  }

  void GetReady() {
    heard.clear();
    CatchUp();
    EXPECT_TRUE(heard[BATTLE_SYNC].empty());
    Say(NBattleCommandData{NBattleCommand::READY});
    Await(BATTLE_COMMAND);
  }

  template <class Endpoint>
  typename Endpoint::Response AskResult(Player& asker, const String& battleId) {
    typename Endpoint::Request request;
    request.battleId = battleId;
    return Ask<Endpoint>(asker, request);
  }

  Player player = SignIn();
  std::unique_ptr<RoomsLink> link;
  std::map<NCommand, std::vector<Bytes>> heard;
};

TEST_F(BattleServer, AWinIsPaidOnceAndReadsTheSameForEverybody) {
  const int goldBefore = Load(player).currency->gold;
  StartAgainstBot(kPvpBattle, true);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::PvpBattleResult>(player, battleId);
  EXPECT_EQ(result.winner->userId, player.userId);
  EXPECT_GT(result.win->goldDelta, 0);
  EXPECT_GT(result.win->points, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::PvpBattleResult>(other, battleId)),
            Json::Write(result));
  const SaveGetRes after = Load(player);
  EXPECT_EQ(after.currency->gold, goldBefore + result.win->goldDelta);
  EXPECT_EQ(after.pvp->wins, 1);
  EXPECT_THROW(AskResult<endpoint::CoopBattleResult>(player, battleId), Error);
}

TEST_F(BattleServer, TwoPlayersStartTogetherAndTheOneWhoStaysAwayLoses) {
  OpenRoom(kPvpBattle);
  CatchUp();
  const String creatorId = player.userId;
  const auto creatorLink = std::move(link);
  player = SignIn("second");
  Connect();
  link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(Beginner());
  Say(NBattleCommandData{NBattleCommand::START});
  const auto start = Await<BattleStartData>();
  EXPECT_EQ(start.creator, creatorId);
  EXPECT_EQ(start.enemyInfo->userId, player.userId);

  Say(NBattleCommandData{NBattleCommand::READY});
  CatchUp();
  EXPECT_TRUE(heard[BATTLE_COMMAND].empty());
  creatorLink->Close();
  Await(BATTLE_COMMAND);
  clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
  const auto result = AskResult<endpoint::PvpBattleResult>(player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, creatorId);
  EXPECT_EQ(Load(player).pvp->wins, 1);
}

TEST_F(BattleServer, ACoopBattleRunsToAStoredResult) {
  StartAgainstBot(kCoopBattle);
  const auto result =
      AskResult<endpoint::CoopBattleResult>(player, Await<BattleEndData>().battleId);
  ASSERT_EQ(result.users.count(), 2);
  EXPECT_GT(result.userStatistics[1]->build, 0);
  EXPECT_EQ(Load(player).coop->bestWave, result.wave);
}

TEST_F(BattleServer, GarbledAndForbiddenInputsChangeNothing) {
  StartAgainstBot(kPvpBattle);
  Await(NEXT_BOSS);
  GetReady();
  for (const NCommand command : {BATTLE_COMMAND, INPUT_TOWER_BUILD, INPUT_SERVICE}) {
    for (const Bytes& garbled : {Bytes{0xc1}, Bytes{0xc0}, Bytes{}}) {
      const ExpectError logged("RoomLogic");
      Say(command, garbled);
      CatchUp();
    }
  }
  Say(PLAYER_HEALTH, {0x92, 0x00, 0xc2});
  Say(InputTowerMergeData{7, 7});
  Say(NServiceCommand::WIN, ServiceWinData{});
  Say(InputTowerBuildData{});
  Say(NServiceCommand::LOOSE, ServiceLooseData{});

  const auto result = AskResult<endpoint::PvpBattleResult>(player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, player.userId);
  EXPECT_EQ(result.userStatistics[0]->build, 1);
}

TEST_F(BattleServer, ARejoinGetsTheSnapshotAndHoldsTheBattleUntilReady) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  link->Send(RoomsProtocol::Leave{});
  link->Send(RoomsProtocol::Join{"room", true});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(NBattleCommandData{NBattleCommand::START});
  EXPECT_TRUE(Await<BattleStartData>().reconnect);
  Await(BATTLE_RESTORE);
  GetReady();
  EXPECT_GT(Await<BattleSyncData>().time, 0);
}

TEST_F(BattleServer, ServiceCommandsRearrangeATutorialBoard) {
  StartAgainstBot(kPvpBattle, true);
  Say(NServiceCommand::LOCK_ENEMY, ServiceLockEnemyData{true});
  Await(MONSTER_SPAWN);
  Say(NServiceCommand::TIME_PAUSE, ServiceTimePauseData{true});
  CatchUp();
  heard.clear();
  Say(NServiceCommand::BUILD_TOWER, ServiceBuildTowerData{2, true});
  Say(NServiceCommand::TIER_UP_PLAYER, ServiceTierUpPlayerData{});
  Say(NServiceCommand::CLEAR_FIELDS, ServiceClearFieldsData{});
  Say(NServiceCommand::RESET_WAVES, ServiceResetWavesData{});
  for (const NCommand event : {TOWER_BUILD, TOWER_CHANGE_TIER, TOWER_DESTROY, MONSTER_DEATH}) {
    Await(event);
  }
  EXPECT_EQ(Await<BattleSyncData>().time, Await<BattleSyncData>().time);
}

}  // namespace
}  // namespace qx::local
