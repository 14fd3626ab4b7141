// All that the game asks of the service whose rooms its battles are played in, and all that it
// hears back. The listener is called only from inside `Poll`, and may call the service from there.
#pragma once

#include <string>
#include <vector>

#include "data/wire/rooms_protocol.h"
#include "engine/base/byte_view.h"

namespace qx {

struct RoomsRegion {
  std::string code;
  // "name" or "name:port"; without a port, `kDefaultRoomsPort`.
  std::string host;
  // A region that does not answer gets the time-out.
  int pingMs = 0;
};

struct RoomsLogin {
  // As in `RoomsRegion`.
  std::string host;
  std::string userId;
  std::string nickname;
  std::string version;
  // The REST server's session, which proves the user id.
  std::string session;
};

enum class RoomsState { Disconnected, Connecting, Connected, Disconnecting };

// `TicketExpired`: the service no longer takes the login's session, so only a `Connect` with the
// current one gets back in, not `Reconnect`.
enum class DisconnectCause { ByClient, Unreachable, Lost, TimedOut, BadMessage, TicketExpired };
QX_ENUM(DisconnectCause, ByClient, Unreachable, Lost, TimedOut, BadMessage, TicketExpired);

class RoomsListener {
 public:
  virtual ~RoomsListener() = default;

  // In the order in which they were given, each with its ping: the list and the result together.
  virtual void OnPingResult(const std::vector<RoomsRegion>& regions) = 0;
  // Connected and in no room, on the region's master server (no kin of a battle's master): after
  // connecting, and after leaving a room.
  virtual void OnConnectedToMaster() = 0;
  // Also when an attempt fails, and after `Disconnect`.
  virtual void OnDisconnected(DisconnectCause cause) = 0;

  // `OnJoinedRoom` follows.
  virtual void OnCreatedRoom() = 0;
  virtual void OnJoinedRoom() = 0;
  virtual void OnCreateRoomFailed(RoomRefusal reason, const std::string& message) = 0;
  // For a join by name and for a rejoin.
  virtual void OnJoinRoomFailed(RoomRefusal reason, const std::string& message) = 0;
  virtual void OnJoinRandomFailed(RoomRefusal reason, const std::string& message) = 0;

  // Somebody else has joined or rejoined.
  virtual void OnPlayerEnteredRoom(const std::string& userId) = 0;
  virtual void OnEvent(std::uint8_t code, ByteView payload) = 0;
  virtual void OnErrorInfo(const std::string& text) = 0;
  // The service could not keep the room, since the disk that holds `folder` is full. Only a
  // player's screen has anything to do with it.
  virtual void OnRoomNotKept(const std::string& /*folder*/) {}
  // And once the room has been kept since, the disk having room again.
  virtual void OnRoomKept() {}
  // Told on connecting, before `OnConnectedToMaster`, when the service keeps this user's seat in
  // `room`: `note` is what its logic tells a player who comes back.
  virtual void OnSeatKept(const std::string& /*room*/, ByteView /*note*/) {}
};

class RoomsService {
 public:
  virtual ~RoomsService() = default;

  // Null for none. A listener takes itself off before it ends.
  virtual void SetListener(RoomsListener* listener) = 0;
  virtual void Poll() = 0;

  // `Disconnecting` lasts from `Disconnect` until it has been reported.
  virtual RoomsState state() const = 0;
  // Empty outside a room.
  virtual const std::string& roomName() const = 0;
  bool isInRoom() const { return !roomName().empty(); }

  // Needs no connection.
  virtual void PingRegions(std::vector<RoomsRegion> regions) = 0;
  // Replaces a connection that stands, without a report of its end.
  virtual void Connect(const RoomsLogin& login) = 0;
  // With the last login. Does nothing while connecting or connected.
  virtual void Reconnect() = 0;
  virtual void Disconnect() = 0;

  // Unless connected, these four do nothing and get no answer.
  virtual void CreateRoom(const std::string& name, const RoomOptions& options) = 0;
  virtual void JoinRoom(const std::string& name) = 0;
  virtual void RejoinRoom(const std::string& name) = 0;
  virtual void JoinRandomRoom(const std::string& filter) = 0;

  // Outside a room these two do nothing. The seat of a member who leaves is kept for its time.
  virtual void LeaveRoom() = 0;
  virtual void QueueEvent(std::uint8_t code, Bytes payload) = 0;
  // Sends the queued events together. Any other request takes them along, ahead of itself.
  virtual void Flush() = 0;
  // Whether the service has said something lately, as it does at least once for each keep-alive.
  virtual bool isHeardLately() const { return true; }
};

}  // namespace qx
