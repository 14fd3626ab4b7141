// The rooms and battle protocol as the local server's rooms service takes it: the input is what a
// client sends over one connection, frames of the rooms protocol whose events carry the battle's,
// after a first byte that says whether the signed-in player greets the service first (see
// `fuzz::Greeted`). The service's battle rooms are the local server's own.

#include "data/wire/battle_events.h"
#include "data/wire/inputs.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/player_info_data.h"
#include "data/wire/room_control.h"
#include "data/wire/rooms_protocol.h"
#include "fuzz/fuzz_support.h"
#include "local_server/backend.h"
#include "local_server/battle/battle_room.h"
#include "local_server/call.h"
#include "local_server/rooms/rooms_server.h"
#include "local_server/rules/session.h"

using namespace qx;
using namespace qx::RoomsProtocol;

namespace {

local::RoomsServer& Rooms() {
  static local::RoomsServer rooms(
      fuzz::Backend().clock,
      [](const std::string& userId, const std::string& session) {
        local::Call call(*fuzz::Backend().backend);
        return local::Session::Authenticate(call, userId, session) != nullptr;
      },
      [](local::Room& room) { return local::MakeBattleRoom(*fuzz::Backend().backend, room); });
  return rooms;
}

template <class Record>
Bytes Say(const Record& record) {
  return fuzz::Frame(
      Event{static_cast<std::uint8_t>(Record::kCommand), MPSerializer::Serialize(record)});
}

// A new player's deck, as a client sends it.
PlayerInfoData Beginner() {
  PlayerInfoData info{.boardId = 1, .critDamage = 2, .rank = 1};
  for (std::uint16_t id = 1; id <= 5; ++id) {
    info.towers.push_back(Share(TowerProfileData{id, 1}));
  }
  return info;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked([](const fuzz::Seeds& seeds) {
    const fuzz::LocalBackend& server = fuzz::Backend();
    const auto join = [&](const std::vector<Bytes>& frames) {
      Bytes stream = {1};
      for (const Bytes& frame : frames) {
        stream.insert(stream.end(), frame.begin(), frame.end());
      }
      return stream;
    };
    const Bytes create = fuzz::Frame(
        Create{"room 1", Share(RoomOptions{.seats = 2,
                                           .seatKeptMs = 120000,
                                           .roomKeptMs = 60000,
                                           .properties = {Share(RoomProperty{"C0", "1"})}})});
    Bytes stranger = {0};
    for (const Bytes& frame : {fuzz::Frame(Ping{}), fuzz::Frame(Hello{server.userId, "Fuzz",
                                                                      "1.0.0", "stale session"})}) {
      stranger.insert(stranger.end(), frame.begin(), frame.end());
    }
    seeds.Add("stranger.bin", stranger);
    seeds.Add("join_random.bin", join({fuzz::Frame(JoinRandom{"C0 = 1"})}));
    seeds.Add("bot_battle.bin",
              join({create, Say(RoomInitData{.battleId = 1}), Say(Beginner()),
                    fuzz::Frame(Event{static_cast<std::uint8_t>(NCommand::BATTLE_BOT),
                                      MPSerializer::Serialize(Beginner())}),
                    Say(NBattleCommandData{NBattleCommand::START}),
                    Say(NBattleCommandData{NBattleCommand::READY}), Say(InputTowerBuildData{}),
                    Say(InputTowerGradeUpData{.towerLibId = 1}), fuzz::Frame(Leave{})}));
  });
  Rooms();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  local::RoomsServer& rooms = Rooms();
  const fuzz::LocalBackend& server = fuzz::Backend();
  static const Bytes hello = fuzz::Frame(Hello{server.userId, "Fuzz", "1.0.0", server.session});
  fuzz::Exchange(rooms.port(), fuzz::Greeted(fuzz::Input(data, size), hello),
                 [&] { rooms.Poll(); });
  return 0;
}
