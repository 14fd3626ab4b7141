// The rooms service, on a loopback port: it lets clients create, find, leave and rejoin rooms, and
// carries events between them and each room's logic. Nothing happens except inside `Poll`.
#pragma once

#include <deque>
#include <map>

#include "engine/net/tcp.h"
#include "local_server/rooms/room.h"

namespace qx {
class Clock;
struct RoomsMessage;
}  // namespace qx

namespace qx::local {

// Whether `session` is the current session of `userId`: what a connection must prove at its start.
using SessionCheck = std::function<bool(const std::string& userId, const std::string& session)>;
// Whether `userId` may join the room `roomName` that `creator` made, by its name.
using JoinCheck = std::function<bool(const std::string& userId, const std::string& roomName,
                                     const std::string& creator)>;

class RoomsServer {
 public:
  // Port 0 takes any free one.
  RoomsServer(const Clock& clock, SessionCheck sessionCheck, RoomLogicFactory factory,
              int port = 0);
  ~RoomsServer();

  // Joins by name that a player may try within `kJoinWindow`, so that nobody guesses a
  // friend's code. As many misses, joins that find no room to enter, are allowed to one address
  // in that time, so that new accounts give a guesser no more tries; honest joins mostly find
  // their room, and players behind one address do not hold each other up.
  static constexpr std::size_t kJoinsByName = 5;
  static constexpr TimeSpan kJoinWindow{10 * kTicksPerSecond};

  // Until it is set, anybody may join a room by its name.
  void SetJoinCheck(JoinCheck mayJoin) { _mayJoin = std::move(mayJoin); }

  int port() const { return _listener.port(); }
  // With the port, as the server list gives it to clients.
  std::string host() const;

  void Poll();

  // The rooms whose logic keeps something, as they stand.
  std::vector<KeptRoom> Keep() const;
  // A room as it was kept at `keptAt`, whose members have not come back since. The factory makes
  // its logic from what the logic kept.
  void Restore(const KeptRoom& kept, DateTime keptAt, const RoomLogicFactory& factory);

 private:
  struct Peer;

  void Serve(Peer& peer);
  void Receive(Peer& peer, const RoomsMessage& message);
  void Greet(Peer& peer, RoomsProtocol::Hello hello);
  std::optional<RoomRefusal> Create(Peer& peer, const RoomsProtocol::Create& request);
  std::optional<RoomRefusal> Join(Peer& peer, const RoomsProtocol::Join& request);
  std::optional<RoomRefusal> EnterJoined(Peer& peer, Room& room, bool rejoin);
  std::optional<RoomRefusal> JoinRandom(Peer& peer, const RoomsProtocol::JoinRandom& request);
  std::optional<RoomRefusal> Enter(Peer& peer, const RoomsMessage& request);
  void Seat(Peer& peer, Room& room, bool created);
  void Unseat(Peer& peer, AwayReason reason);
  Room* FindRoom(const Peer& peer, const std::string& name);
  bool MayTryJoin(const Peer& peer);
  bool HasMissesLeft(const std::string& address);
  void ForgetOldJoins(std::deque<DateTime>& tried) const;

  const Clock& _clock;
  SessionCheck _sessionCheck;
  JoinCheck _mayJoin;
  RoomLogicFactory _factory;
  TcpListener _listener;
  std::vector<std::unique_ptr<Peer>> _peers;
  // The oldest first, so that whoever has waited longest is matched first.
  std::vector<std::unique_ptr<Room>> _rooms;
  // When each player's latest joins by name were tried.
  std::map<std::string, std::deque<DateTime>> _joinsByName;
  // When the latest misses of joins by name from each address came.
  std::map<std::string, std::deque<DateTime>> _missesByAddress;
};

}  // namespace qx::local
