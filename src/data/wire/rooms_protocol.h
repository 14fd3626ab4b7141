// What a client and the rooms service say to each other. Each message is one length frame with two
// MessagePack values in it: the number of its kind, then its record.
#pragma once

#include "engine/serial/record.h"

namespace qx {

inline constexpr int kDefaultRoomsPort = 4530;

enum class RoomRefusal : std::int16_t {
  NO_MATCH = 1,
  NO_SUCH_ROOM = 2,
  NAME_TAKEN = 3,
  CLOSED = 4,
  FULL = 5,
  NO_SEAT = 6,
  IN_A_ROOM = 7,
  BAD_OPTIONS = 8,
  // `Hello` named a session that is not the user's current one. The connection is closed.
  NOT_SIGNED_IN = 9,
  // An earlier connection of the same user still holds the seat. Worth trying again.
  STILL_CONNECTED = 32746,
};

// What lobby filters test. A number is written in decimal; a null value passes no test.
struct RoomProperty {
  String key;
  String value;
};
QX_MSGPACK(RoomProperty, key, value);

struct RoomOptions {
  std::int32_t seats = 0;
  // Whether a random join can find the room.
  bool listed = false;
  bool open = false;
  // How long the seat of a member who is away is kept.
  std::int32_t seatKeptMs = 0;
  // How long the room is kept while nobody is present.
  std::int32_t roomKeptMs = 0;
  List<Ref<RoomProperty>> properties;
};
QX_MSGPACK(RoomOptions, seats, listed, open, seatKeptMs, roomKeptMs, properties);

namespace RoomsProtocol {

enum class Kind : std::uint8_t {
  PING = 1,
  HELLO = 2,
  CREATE = 3,
  JOIN = 4,
  JOIN_RANDOM = 5,
  LEAVE = 6,
  EVENT = 7,
  IN_LOBBY = 8,
  JOINED = 9,
  REFUSED = 10,
  MEMBER_ENTERED = 11,
  PROBLEM = 12,
  NOT_KEPT = 13,
  KEPT = 14,
};

// Echoed, also before `Hello`. Measures a region and keeps a connection alive.
struct Ping {
  static constexpr Kind kKind = Kind::PING;
};
QX_MSGPACK(Ping);

// Said once. No other request names a user, and only clients of one version meet. `session` is
// the one that the user's sign-in gave, and proves who the connection acts for.
struct Hello {
  static constexpr Kind kKind = Kind::HELLO;

  String userId;
  String nickname;
  String version;
  String session;
};
QX_MSGPACK(Hello, userId, nickname, version, session);

struct Create {
  static constexpr Kind kKind = Kind::CREATE;

  String room;
  Ref<RoomOptions> options;
};
QX_MSGPACK(Create, room, options);

struct Join {
  static constexpr Kind kKind = Kind::JOIN;

  String room;
  // Asks only for the seat that the user already has, also in a closed room.
  bool rejoin = false;
};
QX_MSGPACK(Join, room, rejoin);

struct JoinRandom {
  static constexpr Kind kKind = Kind::JOIN_RANDOM;

  String filter;
};
QX_MSGPACK(JoinRandom, filter);

struct Leave {
  static constexpr Kind kKind = Kind::LEAVE;
};
QX_MSGPACK(Leave);

// Between a member and the room's logic, either way.
struct Event {
  static constexpr Kind kKind = Kind::EVENT;

  std::uint8_t code = 0;
  List<std::uint8_t> payload;
};
QX_MSGPACK(Event, code, payload);

// The answer to `Hello` and to `Leave`. A `Hello` may be `Refused` instead. In the answer to a
// `Hello`, `seatKeptIn` names a room that keeps the user's seat, with its logic's `returnNote` of
// what a client that no longer remembers the room needs to come back to it; both are empty when
// there is none.
struct InLobby {
  static constexpr Kind kKind = Kind::IN_LOBBY;

  String seatKeptIn;
  List<std::uint8_t> returnNote;
};
QX_MSGPACK(InLobby, seatKeptIn, returnNote);

struct Joined {
  static constexpr Kind kKind = Kind::JOINED;

  String room;
  bool created = false;
};
QX_MSGPACK(Joined, room, created);

struct Refused {
  static constexpr Kind kKind = Kind::REFUSED;

  Kind request{};
  RoomRefusal reason{};
};
QX_MSGPACK(Refused, request, reason);

struct MemberEntered {
  static constexpr Kind kKind = Kind::MEMBER_ENTERED;

  String userId;
};
QX_MSGPACK(MemberEntered, userId);

// The room's logic failed on an event of this client.
struct Problem {
  static constexpr Kind kKind = Kind::PROBLEM;

  String text;
};
QX_MSGPACK(Problem, text);

// The room could not be kept, since the disk that holds `folder` is full: its battle goes on, but
// a stop of the service now would lose it. Said once until the room is kept again.
struct NotKept {
  static constexpr Kind kKind = Kind::NOT_KEPT;

  String folder;
};
QX_MSGPACK(NotKept, folder);

// The room that was told as not kept has been kept since.
struct Kept {
  static constexpr Kind kKind = Kind::KEPT;
};
QX_MSGPACK(Kept);

}  // namespace RoomsProtocol
}  // namespace qx
