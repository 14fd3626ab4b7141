// The rooms service, on a loopback port: it lets clients create, find, leave and rejoin rooms, and
// carries events between them and each room's logic. Nothing happens except inside `Poll`.
#pragma once

#include "engine/net/tcp.h"
#include "local_server/rooms/room.h"

namespace qx {
class Clock;
struct RoomsMessage;
}  // namespace qx

namespace qx::local {

// Whether `session` is the current session of `userId`: what a connection must prove at its start.
using SessionCheck = std::function<bool(const std::string& userId, const std::string& session)>;

class RoomsServer {
 public:
  // Port 0 takes any free one.
  RoomsServer(const Clock& clock, SessionCheck sessionCheck, RoomLogicFactory factory,
              int port = 0);
  ~RoomsServer();

  int port() const { return _listener.port(); }
  // With the port, as the server list gives it to clients.
  std::string host() const;

  void Poll();

 private:
  struct Peer;

  void Serve(Peer& peer);
  void Receive(Peer& peer, const RoomsMessage& message);
  void Greet(Peer& peer, RoomsProtocol::Hello hello);
  std::optional<RoomRefusal> Create(Peer& peer, const RoomsProtocol::Create& request);
  std::optional<RoomRefusal> Join(Peer& peer, const RoomsProtocol::Join& request);
  std::optional<RoomRefusal> JoinRandom(Peer& peer, const RoomsProtocol::JoinRandom& request);
  std::optional<RoomRefusal> Enter(Peer& peer, const RoomsMessage& request);
  void Seat(Peer& peer, Room& room, bool created);
  void Unseat(Peer& peer, AwayReason reason);
  Room* FindRoom(const Peer& peer, const std::string& name);

  const Clock& _clock;
  SessionCheck _sessionCheck;
  RoomLogicFactory _factory;
  TcpListener _listener;
  std::vector<std::unique_ptr<Peer>> _peers;
  // The oldest first, so that whoever has waited longest is matched first.
  std::vector<std::unique_ptr<Room>> _rooms;
};

}  // namespace qx::local
