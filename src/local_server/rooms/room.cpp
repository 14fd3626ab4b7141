/*
 * Keeps the seats of one room and decides who may take them, while the room's logic is told of
 * each change. The server asks `RefusalFor` or the random join tests first, then calls `Admit`,
 * and `MarkAway` when the connection leaves or closes. A seat outlives its connection: a null link
 * means away, and `Tick` clears seats whose time is up. Calls into the logic after construction,
 * except the const ones, go through `TellLogic`, so a failing logic does not stop the room's own
 * bookkeeping.
 */
#include "local_server/rooms/room.h"

#include "data/wire/rooms_link.h"
#include "local_server/rooms/lobby_filter.h"

namespace qx::local {

// `_awaitsSetUp` reads `_options`, not the moved-from parameter, and relies on being declared
// after it. `_logic` is declared last, so the factory gets a room whose other fields are ready.
Room::Room(std::string name, std::string version, RoomOptions options,
           const RoomLogicFactory& factory)
    : _name(std::move(name)),
      _version(std::move(version)),
      _options(std::move(options)),
      _awaitsSetUp(!_options.listed),
      _logic(factory(*this)) {}

Room::Room(const KeptRoom& kept, DateTime restoredAt, const RoomLogicFactory& factory)
    : _name(kept.name),
      _version(kept.version),
      _creator(kept.creator),
      _options(*kept.options),
      _lastDeparture(restoredAt) {
  for (const Ref<KeptMember>& member : kept.members) {
    _members.push_back({.userId = member->userId, .awaySince = restoredAt});
  }
  // Made only once the seats are back, so the factory can already send to or query a filled room.
  _logic = factory(*this);
}

template <class Call>
bool Room::TellLogic(Call call) {
  return Guarded(typeid(RoomLogic), call);
}

String Room::Property(const std::string& key) const {
  const Ref<RoomProperty> property =
      _options.properties.Find([&](const auto& it) { return it && it->key == key; });
  return property ? property->value : String();
}

void Room::Send(const std::string& userId, std::uint8_t code, ByteView payload) {
  if (const Member* member = FindMember(userId); member && member->link) {
    member->link->Queue(RoomsProtocol::Event{code, payload.ToBytes()});
  }
}

void Room::SendToAll(std::uint8_t code, ByteView payload) {
  for (const Member& member : _members) {
    Send(member.userId, code, payload);
  }
}

std::optional<RoomRefusal> Room::RefusalFor(const std::string& userId, bool rejoin) {
  const Member* member = FindMember(userId);
  if (member && member->link) {
    return RoomRefusal::STILL_CONNECTED;
  }
  // A rejoin skips the open and seat checks, because its seat is already counted.
  if (rejoin) {
    return member ? std::nullopt : std::optional(RoomRefusal::NO_SEAT);
  }
  if (!_options.open) {
    return RoomRefusal::CLOSED;
  }
  // Away members still fill seats: with 2 seats, one present and one away, a third user gets FULL,
  // while the away one may come back.
  if (!member && std::ssize(_members) >= _options.seats) {
    return RoomRefusal::FULL;
  }
  return std::nullopt;
}

// A search that was cancelled leaves its room behind, and nobody should be matched into that.
bool Room::SuitsRandomJoin(const std::string& userId, const LobbyFilter& filter) {
  return _options.listed && isAnybodyPresent() && !FindMember(userId) &&
         !RefusalFor(userId, false) && filter.Matches(_options.properties);
}

bool Room::MaySuitRandomJoin(const std::string& userId, const LobbyFilter& filter, DateTime now) {
  return _awaitsSetUp && now < _setUpBy && isAnybodyPresent() && !FindMember(userId) &&
         filter.Matches(_options.properties);
}

void Room::Admit(const std::string& userId, RoomsLink& link) {
  // Runs before the link is set, so the entrant gets no notice of itself.
  for (const Member& other : _members) {
    if (other.link) {
      other.link->Queue(RoomsProtocol::MemberEntered{userId});
    }
  }
  if (Member* member = FindMember(userId)) {
    // Set before the logic is told, so that what it sends from the callback reaches the member.
    member->link = &link;
    TellLogic([&] { _logic->OnMemberRejoined(userId); });
  } else {
    if (_members.empty()) {
      _creator = userId;
    }
    _members.push_back({userId, &link});
    TellLogic([&] { _logic->OnMemberJoined(userId); });
  }
}

// The user must have a seat here, since the lookup is not checked. The new value leaves the link
// null.
void Room::MarkAway(const std::string& userId, AwayReason reason, DateTime now) {
  *FindMember(userId) = {.userId = userId, .awaySince = now};
  _lastDeparture = now;
  TellLogic([&] { _logic->OnMemberAway(userId, reason); });
}

// Whatever its link: a client that has started again may take its new seat before its old
// connection is seen to have dropped.
void Room::MarkElsewhere(const std::string& userId) {
  if (FindMember(userId)) {
    TellLogic([&] { _logic->OnMemberElsewhere(userId); });
  }
}

std::optional<KeptRoom> Room::Keep() const {
  Bytes logic = _logic->Kept();
  if (logic.empty()) {
    return std::nullopt;
  }
  KeptRoom kept{.name = _name,
                .version = _version,
                .creator = _creator,
                .options = Share(_options),
                .members = List<Ref<KeptMember>>::Empty(),
                .lastDeparture = _lastDeparture.ToUnixMilliseconds(),
                .logic = std::move(logic)};
  for (const Member& member : _members) {
    kept.members.push_back(
        Share(KeptMember{.userId = member.userId,
                         .awaySince = member.link ? 0 : member.awaySince.ToUnixMilliseconds()}));
  }
  return kept;
}

bool Room::Deliver(const std::string& userId, const RoomsProtocol::Event& event) {
  return TellLogic([&] { _logic->OnEvent(userId, event.code, event.payload.items()); });
}

bool Room::Tick(DateTime now) {
  // Decided before the logic's own tick, so an `EndOnceDeserted` called there counts from the next
  // tick.
  const bool isOver =
      !isAnybodyPresent() &&
      (_endsOnceDeserted || (now - _lastDeparture).totalMilliseconds() >= _options.roomKeptMs);
  for (auto member = _members.begin(); member != _members.end();) {
    // With `seatKeptMs` 30000, a member away since 12:00:00 loses the seat at the first tick from
    // 12:00:30 on; with 0, at the next tick.
    const bool seatIsUp =
        !member->link && (now - member->awaySince).totalMilliseconds() >= _options.seatKeptMs;
    if (isOver || seatIsUp) {
      // Copied because the erase destroys the original, which the callback still needs.
      const std::string userId = member->userId;
      member = _members.erase(member);
      TellLogic([&] { _logic->OnMemberLeft(userId); });
    } else {
      ++member;
    }
  }
  TellLogic([&] { _logic->Tick(now); });
  return !isOver;
}

// The pointer holds only until `_members` next grows or shrinks.
Room::Member* Room::FindMember(const std::string& userId) {
  const auto found = std::ranges::find(_members, userId, &Member::userId);
  return found == _members.end() ? nullptr : &*found;
}

bool Room::isAnybodyPresent() const {
  return std::ranges::any_of(_members, [](const Member& member) { return member.link != nullptr; });
}

}  // namespace qx::local
