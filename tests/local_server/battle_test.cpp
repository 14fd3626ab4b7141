#include <list>

#include "data/player/player_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/save/save_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/inputs.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"
#include "data/wire/rooms_link.h"
#include "data/wire/service_commands.h"
#include "data/wire/tower_events.h"
#include "server_test.h"
#include "support/expect_error.h"

namespace qx::local {
namespace {

using enum NCommand;

constexpr int kPvpBattle = 1;
constexpr int kCoopBattle = 2;
constexpr int kSeatKeptMs = 120000;
constexpr TimeSpan kPoll{kTicksPerSecond / 10};

// A new player's deck.
PlayerInfoData Beginner() {
  PlayerInfoData info{.boardId = 1, .critDamage = 2, .rank = 1};
  for (std::uint16_t id = 1; id <= 5; ++id) {
    info.towers.push_back(Share(TowerProfileData{id, 1}));
  }
  return info;
}

// What a client asks for. That it plays a tutorial is only its wish.
struct Wish {
  bool tutorial = false;
  PlayerInfoData info = Beginner();
  List<std::int32_t> buffs;
};

// Players in rooms, who speak the protocol by hand. What the fixture says, `me` says.
class BattleServer : public ServerTest {
 protected:
  struct Client {
    Player player;
    std::unique_ptr<RoomsLink> link;
    std::map<NCommand, std::vector<Bytes>> heard;
    // Each batch as the commands in it, in order.
    std::vector<std::vector<NCommand>> batches;
    // What the service said besides events and pings.
    std::vector<RoomsMessage> messages;
    std::string roomName;
    int roomsCreated = 0;
  };

  BattleServer() { Enter(); }

  // Signs in and connects a new player, who becomes `me`.
  Client& Enter(const std::string& accessToken = "first") {
    me = &clients.emplace_back(Client{.player = SignIn(accessToken)});
    Connect(*me, me->player.userId, me->player.session);
    return *me;
  }

  void Connect(Client& client, const String& userId, const String& session) {
    const std::string host = servers.photonServers[0]->host;
    const std::size_t colon = host.find(':');
    client.link = std::make_unique<RoomsLink>(
        std::make_unique<TcpConnection>(host.substr(0, colon), std::stoi(host.substr(colon + 1))),
        clock);
    client.link->Send(RoomsProtocol::Hello{userId, "Ann", "1", session});
  }

  // Past the first battles, as the client's save tells.
  void Graduate() {
    const SaveData save{.tutorial = Share(TutorialSaveData{.pvpBattleNum = 2, .coopBattleNum = 1})};
    Ask<endpoint::SetSaveData>(me->player, {.dataVersion = "1", .data = MsgPack::Write(save)});
  }

  void Say(NCommand command, Bytes payload) {
    me->link->Send(RoomsProtocol::Event{static_cast<std::uint8_t>(command), std::move(payload)});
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
    for (Client& client : clients) {
      client.link->Send(RoomsProtocol::Ping{});
    }
    server->Poll();
    for (Client& client : clients) {
      Hear(client);
    }
  }

  static void Hear(Client& client) {
    for (RoomsMessage& message : client.link->Poll()) {
      if (message.kind == RoomsProtocol::Kind::PING) {
        continue;
      }
      if (message.kind != RoomsProtocol::Kind::EVENT) {
        client.messages.push_back(std::move(message));
        continue;
      }
      const auto batch = MPSerializer::Deserialize<PacketsData>(
          message.As<RoomsProtocol::Event>().payload.items());
      std::vector<NCommand>& order = client.batches.emplace_back();
      for (const Ref<PacketData>& packet : batch->packets) {
        client.heard[packet->cmd].push_back(packet->data.items());
        order.push_back(packet->cmd);
      }
    }
  }

  // Takes the oldest such command, and waits for it if need be.
  Bytes Await(NCommand command) {
    auto& heard = me->heard[command];
    for (int step = 0; heard.empty(); ++step) {
      Check(step < 10000, "command {} never came", static_cast<int>(command));
      Step();
    }
    Bytes record = heard.front();
    heard.erase(heard.begin());
    return record;
  }
  template <class Record>
  Record Await() {
    return *MPSerializer::Deserialize<Record>(Await(Record::kCommand));
  }
  template <class Record>
  std::vector<Record> AllHeard() {
    std::vector<Record> records;
    for (const Bytes& bytes : std::exchange(me->heard[Record::kCommand], {})) {
      records.push_back(*MPSerializer::Deserialize<Record>(bytes));
    }
    return records;
  }

  // Everything said before has been dealt with.
  void CatchUp() {
    Say(BattlePingData{});
    Await(BATTLE_PING);
    Say(BattlePingData{});
    Await(BATTLE_PING);
  }

  // Which lobby filters find it for `battleId`.
  void CreateRoom(int battleId) {
    me->roomName = fmt::format("room {} {}", me->player.userId.c_str(), ++me->roomsCreated);
    me->link->Send(RoomsProtocol::Create{
        me->roomName,
        Share(RoomOptions{.seats = 2,
                          .seatKeptMs = kSeatKeptMs,
                          .roomKeptMs = 60000,
                          .properties = {Share(RoomProperty{"C0", std::to_string(battleId)})}})});
  }

  void OpenRoom(int battleId, const Wish& wish = {}) {
    CreateRoom(battleId);
    Say(RoomInitData{.visible = true,
                     .open = true,
                     .battleId = battleId,
                     .tutorial = wish.tutorial,
                     .battleNum = 9});
    Await(ROOM_INIT);
    Say(wish.info);
    if (!wish.buffs.empty()) {
      Say(PlayerBuffsData{wish.buffs});
    }
    Say(NBattleCommandData{NBattleCommand::START});
  }

  // Up to the start, before READY.
  BattleStartData MeetBot(int battleId, const Wish& wish = {}) {
    OpenRoom(battleId, wish);
    Await(BATTLE_BOT);
    Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
    Say(NBattleCommandData{NBattleCommand::START});
    const auto start = Await<BattleStartData>();
    EXPECT_EQ(start.creator, me->player.userId);
    return start;
  }

  BattleStartData StartAgainstBot(int battleId, const Wish& wish = {}) {
    const auto start = MeetBot(battleId, wish);
    GetReady();
    return start;
  }

  void GetReady() {
    me->heard.clear();
    CatchUp();
    EXPECT_TRUE(me->heard[BATTLE_SYNC].empty());
    Say(NBattleCommandData{NBattleCommand::READY});
    Await(BATTLE_COMMAND);
  }

  template <class Endpoint>
  typename Endpoint::Response AskResult(Player& asker, const String& battleId) {
    typename Endpoint::Request request;
    request.battleId = battleId;
    return Ask<Endpoint>(asker, request);
  }
  PvpBattleResult PvpResult() {
    return AskResult<endpoint::PvpBattleResult>(me->player, Await<BattleEndData>().battleId);
  }

  // The batches that held the command.
  std::vector<std::vector<NCommand>> BatchesWith(NCommand command) const {
    std::vector<std::vector<NCommand>> found;
    std::ranges::copy_if(me->batches, std::back_inserter(found),
                         [&](const auto& batch) { return std::ranges::count(batch, command) > 0; });
    return found;
  }

  std::list<Client> clients;
  Client* me = nullptr;
};

TEST_F(BattleServer, AWinIsPaidOnceAndReadsTheSameForEverybody) {
  const int goldBefore = Load(me->player).currency->gold;
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::PvpBattleResult>(me->player, battleId);
  EXPECT_EQ(result.winner->userId, me->player.userId);
  EXPECT_GT(result.win->goldDelta, 0);
  EXPECT_GT(result.win->points, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::PvpBattleResult>(other, battleId)),
            Json::Write(result));
  const SaveGetRes after = Load(me->player);
  EXPECT_EQ(after.currency->gold, goldBefore + result.win->goldDelta);
  EXPECT_EQ(after.pvp->wins, 1);
  EXPECT_THROW(AskResult<endpoint::CoopBattleResult>(me->player, battleId), Error);
}

TEST_F(BattleServer, OnlyTheUserWhoseSessionItShowsMayConnect) {
  const Player ann = me->player;
  const Player bob = Enter("second").player;
  const Player annAgain = SignIn("first");  // which ends the first session
  const struct {
    String userId;
    String session;
    bool isAccepted;
  } cases[] = {{annAgain.userId, annAgain.session, true},
               {ann.userId, ann.session, false},
               {ann.userId, bob.session, false},
               {bob.userId, "", false},
               {bob.userId, bob.userId, false}};
  for (const auto& [userId, session, isAccepted] : cases) {
    Client& client = clients.emplace_back();
    Connect(client, userId, session);
    for (int step = 0; step < 100 && (client.messages.empty() || !isAccepted); ++step) {
      if (client.link->isClosed()) {
        break;
      }
      Step();
    }
    ASSERT_EQ(client.messages.size(), 1) << session.c_str();
    if (isAccepted) {
      EXPECT_EQ(client.messages[0].kind, RoomsProtocol::Kind::IN_LOBBY);
      continue;
    }
    const auto refused = client.messages[0].As<RoomsProtocol::Refused>();
    EXPECT_EQ(refused.request, RoomsProtocol::Kind::HELLO);
    EXPECT_EQ(refused.reason, RoomRefusal::NOT_SIGNED_IN);
    EXPECT_TRUE(client.link->isClosed()) << session.c_str();
  }
}

TEST_F(BattleServer, TwoPlayersStartTogetherAndTheOneWhoStaysAwayLoses) {
  Client& creator = *me;
  OpenRoom(kPvpBattle, {.tutorial = true});
  CatchUp();
  Enter("second");
  me->link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(Beginner());
  Say(NBattleCommandData{NBattleCommand::START});
  const auto start = Await<BattleStartData>();
  EXPECT_EQ(start.creator, creator.player.userId);
  EXPECT_EQ(start.enemyInfo->userId, me->player.userId);

  Say(NBattleCommandData{NBattleCommand::READY});
  CatchUp();
  EXPECT_TRUE(me->heard[BATTLE_COMMAND].empty());
  // Against a person no room is a tutorial room, whatever its creator says.
  me = &creator;
  Say(NServiceCommand::WIN, ServiceWinData{});
  me = &clients.back();
  CatchUp();
  creator.link->Close();
  Await(BATTLE_COMMAND);
  clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, creator.player.userId);
  EXPECT_EQ(Load(me->player).pvp->wins, 1);
}

TEST_F(BattleServer, ARoomIsSetUpOnlyForTheBattleThatItIsFoundBy) {
  CreateRoom(kPvpBattle);
  {
    const ExpectError logged("names another battle");
    Say(RoomInitData{.visible = true, .open = true, .battleId = 3});
    CatchUp();
    EXPECT_EQ(logged.count(), 1);
  }
  EXPECT_TRUE(me->heard[ROOM_INIT].empty());
  Say(RoomInitData{.visible = true, .open = true, .battleId = kPvpBattle});
  Await(ROOM_INIT);
}

TEST_F(BattleServer, ACoopBattleRunsToAStoredResult) {
  StartAgainstBot(kCoopBattle);
  const auto result =
      AskResult<endpoint::CoopBattleResult>(me->player, Await<BattleEndData>().battleId);
  ASSERT_EQ(result.users.count(), 2);
  EXPECT_GT(result.userStatistics[1]->build, 0);
  EXPECT_EQ(Load(me->player).coop->bestWave, result.wave);
}

TEST_F(BattleServer, OnlyABeginnersBotRoomIsATutorialRoomWhateverItsClientSays) {
  const struct {
    bool isBeginner;
    bool claimsTutorial;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& [isBeginner, claimsTutorial] : cases) {
    Enter(fmt::format("player {}", isBeginner));
    if (!isBeginner) {
      Graduate();
    }
    StartAgainstBot(kPvpBattle, {.tutorial = claimsTutorial});
    Say(NServiceCommand::WIN, ServiceWinData{});
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_EQ(PvpResult().winner->userId == me->player.userId, isBeginner);
  }
}

TEST_F(BattleServer, ASaveThatForgetsThePaidBattlesMakesNobodyABeginnerAgain) {
  // The save is never written here, and so counts no battle.
  for (int battle = 0; battle < 3; ++battle) {
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::WIN, ServiceWinData{});
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_EQ(PvpResult().winner->userId == me->player.userId, battle < 2) << battle;
    me->link->Send(RoomsProtocol::Leave{});
  }
}

TEST_F(BattleServer, ADeckHoldsOnlyTheCollectionAndABuffOnlyWhatTheAccountHolds) {
  const auto towers = [](std::initializer_list<std::pair<int, int>> pairs) {
    auto list = List<Ref<TowerProfileData>>::Empty();
    for (const auto [id, level] : pairs) {
      list.push_back(id ? Share(TowerProfileData{static_cast<std::uint16_t>(id),
                                                 static_cast<std::uint16_t>(level)})
                        : nullptr);
    }
    return list;
  };
  const auto ofDeck = [](const List<Ref<TowerProfileData>>& deck) {
    std::vector<std::pair<int, int>> pairs;
    for (const Ref<TowerProfileData>& tower : deck) {
      pairs.emplace_back(tower->libId, tower->level);
    }
    return pairs;
  };
  Graduate();
  Wish wish{.buffs = {3, 7}};
  // Tower 6 is not owned; the collection holds the others at level 1.
  wish.info.towers = towers({{1, 9}, {6, 3}, {2, 1}, {2, 1}, {0, 0}, {3, 0}, {4, 1}, {5, 1}});
  // Towers at their first level add nothing to the start value.
  wish.info.critDamage = 50;
  const auto start = StartAgainstBot(kPvpBattle, wish);
  EXPECT_EQ(ofDeck(start.playerInfo->towers),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(start.playerInfo->critDamage, Beginner().critDamage);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_TRUE(PvpResult().userBuffs[0]->buffs.empty());

  // A tutorial's deck stays as it is.
  Enter("beginner");
  wish.info.towers = towers({{6, 3}});
  EXPECT_EQ(ofDeck(StartAgainstBot(kPvpBattle, wish).playerInfo->towers),
            (std::vector<std::pair<int, int>>{{6, 3}}));
}

// A client that waits for READY drops battle events.
TEST_F(BattleServer, WhatHappensWhileAPlayerWaitsReachesItJustAfterTheServersReady) {
  Graduate();
  MeetBot(kPvpBattle);
  Say(InputEmojiData{1});
  GetReady();
  Await(NEXT_BOSS);
  Say(InputEmojiData{2});
  GetReady();
  const auto batches = BatchesWith(EMOJI);
  ASSERT_EQ(batches.size(), 2);
  for (const auto& batch : batches) {
    EXPECT_EQ(batch.front(), BATTLE_COMMAND);
  }
}

TEST_F(BattleServer, APlayerWhoIsLateWithReadyHearsTheWholeBattleAfterIt) {
  Graduate();
  MeetBot(kPvpBattle);
  // Past the time-out, after which the battle goes on without it
  for (int step = 0; step < 200; ++step) {
    Step();
  }
  EXPECT_TRUE(me->heard[BATTLE_COMMAND].empty());
  EXPECT_TRUE(me->heard[BATTLE_SYNC].empty());
  Say(NBattleCommandData{NBattleCommand::READY});
  Await(BATTLE_COMMAND);
  EXPECT_EQ(BatchesWith(BATTLE_SYNC).front().front(), BATTLE_COMMAND);
  const auto syncs = AllHeard<BattleSyncData>();
  ASSERT_GT(syncs.size(), 30);
  EXPECT_LT(syncs.front().time, 0.05f);
}

TEST_F(BattleServer, GarbledAndForbiddenInputsChangeNothing) {
  Graduate();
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

  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, me->player.userId);
  EXPECT_EQ(result.userStatistics[0]->build, 1);
}

TEST_F(BattleServer, GarbageInOneRoomChangesNothingThereAndHarmsNoOtherRoom) {
  // Past the first boss, which holds the battle at its start.
  const auto startPastBoss = [&](const Wish& wish) {
    Graduate();
    StartAgainstBot(kPvpBattle, wish);
    Await(NEXT_BOSS);
    GetReady();
  };
  Client& bystander = *me;
  startPastBoss({});
  Enter("second");
  Wish oneKind;
  oneKind.info.towers = {Share(TowerProfileData{1, 1})};
  startPastBoss(oneKind);
  for (int i = 0; i < 3; ++i) {
    Say(InputTowerBuildData{});
  }
  std::vector<TowerBuildData> own;
  std::vector<TowerBuildData> bots;
  for (int step = 0; bots.empty() || own.size() < 3; ++step) {
    ASSERT_LT(step, 1000) << own.size() << " " << bots.size();
    Step();
    for (const TowerBuildData& built : AllHeard<TowerBuildData>()) {
      (built.player ? own : bots).push_back(built);
    }
  }
  ASSERT_EQ(own.size(), 3);
  Say(InputTowerMergeData{own[0].nid, own[1].nid});
  const auto merged = Await<TowerMergeData>();
  ASSERT_EQ(merged.fromNid, own[0].nid);
  const TowerBuildData& single = own[2];

  {
    const ExpectError logged("RoomLogic");
    for (const NCommand command :
         {INPUT_TOWER_MERGE, INPUT_TOWER_GRADE_UP, INPUT_EMOJI, INPUT_SERVICE, BATTLE_COMMAND}) {
      for (const Bytes& garbled : {Bytes{0xc1}, Bytes{}, Bytes{0x92, 0xff}, Bytes{0xdc, 0xff}}) {
        Say(command, garbled);
      }
    }
    CatchUp();
    EXPECT_GT(logged.count(), 0);
  }
  // Out of turn
  Say(RoomInitData{.open = true, .battleId = kCoopBattle});
  Say(Beginner());
  Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
  Say(NBattleCommandData{NBattleCommand::START});
  Say(BattleSyncData{99});
  // The bot's towers, unknown towers, and what the rules refuse
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{bots[0].nid, bots[0].nid},
                                                                 {bots[0].nid, single.nid},
                                                                 {single.nid, bots[0].nid},
                                                                 {4242, 4243},
                                                                 {single.nid, 4242},
                                                                 {single.nid, merged.nid}}) {
    Say(InputTowerMergeData{from, to});
  }
  Say(InputTowerGradeUpData{1});
  Say(InputTowerGradeUpData{6});
  Say(InputEmojiData{999});
  Say(NServiceCommand::VP_PLAYER_ADD, ServiceVpData{1000});
  Say(NServiceCommand::WIN, ServiceWinData{});
  CatchUp();

  EXPECT_TRUE(me->heard[TOWER_MERGE].empty());
  EXPECT_TRUE(me->heard[TOWER_GRADE_UP].empty());
  EXPECT_TRUE(me->heard[EMOJI].empty());
  const auto moves = AllHeard<ChangeFieldPositionData>();
  EXPECT_FALSE(moves.empty());
  for (const ChangeFieldPositionData& move : moves) {
    EXPECT_EQ(move.nid, single.nid);
    EXPECT_TRUE(move.player);
    EXPECT_EQ(move.toFPos, single.fieldPos);
    EXPECT_EQ(move.FromFPos, single.fieldPos);
  }
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, me->player.userId);
  EXPECT_EQ(result.userStatistics[0]->build, 3);

  const auto problems = [&] {
    return std::ranges::count(me->messages, RoomsProtocol::Kind::PROBLEM, &RoomsMessage::kind);
  };
  EXPECT_GT(problems(), 0);
  me = &bystander;
  EXPECT_EQ(problems(), 0);
  const float before = Await<BattleSyncData>().time;
  CatchUp();
  EXPECT_GT(AllHeard<BattleSyncData>().back().time, before);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
}

TEST_F(BattleServer, ARejoinGetsTheSnapshotAndHoldsTheBattleUntilReady) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  me->link->Send(RoomsProtocol::Leave{});
  me->link->Send(RoomsProtocol::Join{me->roomName, true});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(NBattleCommandData{NBattleCommand::START});
  EXPECT_TRUE(Await<BattleStartData>().reconnect);
  Await(BATTLE_RESTORE);
  GetReady();
  EXPECT_GT(Await<BattleSyncData>().time, 0);
}

TEST_F(BattleServer, ServiceCommandsRearrangeATutorialBoard) {
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::LOCK_ENEMY, ServiceLockEnemyData{true});
  Await(MONSTER_SPAWN);
  Say(NServiceCommand::TIME_PAUSE, ServiceTimePauseData{true});
  CatchUp();
  me->heard.clear();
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
