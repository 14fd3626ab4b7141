// A room of the rooms service: who has a seat in it, who is present, and for how long both are
// kept. What happens in the room is up to its `RoomLogic`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/wire/rooms_protocol.h"
#include "engine/base/byte_view.h"
#include "engine/time/date_time.h"
#include "local_server/rooms/kept_room.h"

namespace qx {
class RoomsLink;
}

namespace qx::local {

class LobbyFilter;
class Room;

enum class AwayReason { LeftRoom, Disconnected };

// What plays in one room. A user id is always the one that the member's connection began with.
// An exception is logged and goes no further.
class RoomLogic {
 public:
  virtual ~RoomLogic() = default;

  // The creator is the first.
  virtual void OnMemberJoined(const std::string& userId) = 0;
  virtual void OnMemberRejoined(const std::string& userId) = 0;
  // The seat is kept, and the member may rejoin.
  virtual void OnMemberAway(const std::string& userId, AwayReason reason) = 0;
  // For good: the time of the seat or of the whole room is up.
  virtual void OnMemberLeft(const std::string& userId) = 0;
  // The member, away from this room, has taken a seat in another one.
  virtual void OnMemberElsewhere(const std::string& userId) = 0;
  virtual void OnEvent(const std::string& userId, std::uint8_t code, ByteView payload) = 0;
  // Once for each poll of the service, after that poll's events.
  virtual void Tick(DateTime now) = 0;
  // What the logic needs to go on after the server restarts. Empty when the room need not outlive
  // the server.
  virtual Bytes Kept() const = 0;
  // What a member whose client no longer remembers the room needs to come back to it, told at its
  // hello. Empty when there is nothing here to come back to.
  virtual Bytes ReturnNote(const std::string& /*userId*/) const { return {}; }
};

// The room outlives its logic.
using RoomLogicFactory = std::function<std::unique_ptr<RoomLogic>(Room&)>;

class Room {
 public:
  Room(std::string name, std::string version, RoomOptions options, const RoomLogicFactory& factory);
  // As it was kept, with every member away since `restoredAt`: while the server was not running
  // there was no room to come back to, so that time counts against no seat. The factory makes the
  // logic from `kept.logic`.
  Room(const KeptRoom& kept, DateTime restoredAt, const RoomLogicFactory& factory);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  const std::string& name() const { return _name; }
  const std::string& version() const { return _version; }
  // Who made it, for as long as the room lasts.
  const std::string& creator() const { return _creator; }
  // What lobby filters test, as the creator set it. Null when it is missing.
  String Property(const std::string& key) const;

  // For the logic. A member who is away misses what is sent.
  void SetListed(bool listed) {
    _options.listed = listed;
    _awaitsSetUp = false;
  }
  void SetOpen(bool open) { _options.open = open; }
  // Ends the room, and all its seats with it, as soon as nobody is present.
  void EndOnceDeserted() { _endsOnceDeserted = true; }
  void Send(const std::string& userId, std::uint8_t code, ByteView payload);
  void SendToAll(std::uint8_t code, ByteView payload);

 private:
  friend class RoomsServer;

  struct Member {
    std::string userId;
    // Null while away.
    RoomsLink* link = nullptr;
    DateTime awaySince;
  };

  std::optional<RoomRefusal> RefusalFor(const std::string& userId, bool rejoin);
  bool SuitsRandomJoin(const std::string& userId, const LobbyFilter& filter);
  // Not yet, but it may once its logic has listed it.
  bool MaySuitRandomJoin(const std::string& userId, const LobbyFilter& filter, DateTime now);
  void Admit(const std::string& userId, RoomsLink& link);
  void MarkAway(const std::string& userId, AwayReason reason, DateTime now);
  // When the member, present or away here, has now taken a seat in another room.
  void MarkElsewhere(const std::string& userId);
  // Absent when the logic keeps nothing.
  std::optional<KeptRoom> Keep() const;
  // False when the logic failed on it.
  bool Deliver(const std::string& userId, const RoomsProtocol::Event& event);
  // False once the room's time is up.
  bool Tick(DateTime now);

  Member* FindMember(const std::string& userId);
  bool isAnybodyPresent() const;
  template <class Call>
  bool TellLogic(Call call);

  std::string _name;
  std::string _version;
  std::string _creator;
  RoomOptions _options;
  std::vector<Member> _members;
  DateTime _lastDeparture;
  bool _endsOnceDeserted = false;
  // Made unlisted, until its logic says whether it is to be found, which it does once its maker
  // has set it up; a maker that never does is waited for until `_setUpBy`.
  bool _awaitsSetUp = false;
  DateTime _setUpBy;
  std::unique_ptr<RoomLogic> _logic;
};

}  // namespace qx::local
