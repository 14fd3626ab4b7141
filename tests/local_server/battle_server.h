// Players in battle rooms of the real local server, who speak the protocol by hand.
#pragma once

#include <algorithm>
#include <list>
#include <map>

#include "data/player/player_info.h"
#include "data/rest/pvp.h"
#include "data/save/save_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/player_info_data.h"
#include "data/wire/room_control.h"
#include "data/wire/rooms_link.h"
#include "data/wire/service_commands.h"
#include "server_test.h"

namespace qx::local {

// Battles of the packed game data.
constexpr int kPvpBattle = 1;
constexpr int kCoopBattle = 2;
constexpr int kLeaguesBattle = 5;
constexpr int kDuelBattle = 6;
constexpr int kSiegeBattle = 7;
constexpr int kSeatKeptMs = 120000;
constexpr TimeSpan kPoll{kTicksPerSecond / 10};

using enum NCommand;

// A new player's deck.
inline PlayerInfoData Beginner() {
  PlayerInfoData info{.boardId = 1, .critDamage = 2, .rank = 1};
  for (std::uint16_t id = 1; id <= 5; ++id) {
    info.towers.push_back(Share(TowerProfileData{id, 1}));
  }
  return info;
}

// What a client asks for. That it plays a tutorial is only its wish.
struct Wish {
  bool tutorial = false;
  // What ROOM_INIT says of the room; a closed room is a bot room from the start.
  bool visible = true;
  bool open = true;
  bool friend_ = false;
  bool noReward = false;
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
    Say(RoomInitData{.visible = wish.visible,
                     .open = wish.open,
                     .battleId = battleId,
                     .tutorial = wish.tutorial,
                     .battleNum = 9,
                     .friend_ = wish.friend_,
                     .noReward = wish.noReward});
    Await(ROOM_INIT);
    Say(wish.info);
    if (!wish.buffs.empty()) {
      Say(PlayerBuffsData{wish.buffs});
    }
    Say(NBattleCommandData{NBattleCommand::START});
  }

  // A joiner's side once it is in the creator's room: up to the start, which the creator has
  // begun, before READY.
  BattleStartData StartAsJoiner(const Client& creator) {
    Say(BattleConnectData{});
    Await(BATTLE_CONNECT);
    Say(Beginner());
    Say(NBattleCommandData{NBattleCommand::START});
    const auto start = Await<BattleStartData>();
    EXPECT_EQ(start.creator, creator.player.userId);
    EXPECT_EQ(start.enemyInfo->userId, me->player.userId);
    return start;
  }

  // Up to the start, before READY.
  BattleStartData MeetBot(int battleId, const Wish& wish = {}) {
    OpenRoom(battleId, wish);
    if (wish.open) {
      Await(BATTLE_BOT);
    }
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

  // Against the bot in a closed room, as clan-war battles are; a siege of `besiegedId` when there
  // are defenders.
  void StartAlone(int battleId, const List<Ref<DefenderProfileData>>& defenders = nullptr,
                  const String& besiegedId = {}) {
    CreateRoom(battleId);
    Say(RoomInitData{.visible = true, .open = false, .battleId = battleId});
    Await(ROOM_INIT);
    Say(Beginner());
    Say(PlayerBuffsData{.buffs = {3}});
    if (defenders.isNull()) {
      Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
    } else {
      auto besieged = Share(Beginner());
      besieged->userId = besiegedId;
      Say(ClanWarSiegeBattleData{besieged, defenders});
    }
    Say(NBattleCommandData{NBattleCommand::START});
    Await<BattleStartData>();
    GetReady();
  }

  // Back in the room, up to the snapshot, which holds the battle until READY: after a cut, or on
  // a new connection after the server has started again.
  Bytes Rejoin(bool anew = true) {
    if (anew) {
      Connect(*me, me->player.userId, me->player.session);
    } else {
      me->link->Send(RoomsProtocol::Leave{});
    }
    me->link->Send(RoomsProtocol::Join{me->roomName, true});
    Say(BattleConnectData{});
    Await(BATTLE_CONNECT);
    Say(NBattleCommandData{NBattleCommand::START});
    EXPECT_TRUE(Await<BattleStartData>().reconnect);
    return Await(BATTLE_RESTORE);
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

}  // namespace qx::local
