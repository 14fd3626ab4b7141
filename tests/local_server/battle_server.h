// One player in a battle room of the real local server, who speaks the protocol by hand.
#pragma once

#include <map>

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

class BattleServer : public ServerTest {
 protected:
  using enum NCommand;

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

  // Against the bot in a closed room, as clan-war battles are; a siege when there are defenders.
  void StartAlone(int battleId, const List<Ref<DefenderProfileData>>& defenders = nullptr) {
    Connect();
    link->Send(RoomsProtocol::Create{
        "alone" + std::to_string(++roomsAlone),
        Share(RoomOptions{.seats = 2, .seatKeptMs = kSeatKeptMs, .roomKeptMs = 60000})});
    Say(RoomInitData{.visible = true, .open = false, .battleId = battleId, .tutorial = true});
    Await(ROOM_INIT);
    Say(Beginner());
    Say(PlayerBuffsData{.buffs = {3}});
    if (defenders.isNull()) {
      Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
    } else {
      Say(ClanWarSiegeBattleData{Share(Beginner()), defenders});
    }
    Say(NBattleCommandData{NBattleCommand::START});
    Await<BattleStartData>();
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
  int roomsAlone = 0;
};

}  // namespace qx::local
