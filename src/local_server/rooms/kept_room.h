// A room as the server keeps it across a restart: its seats, and what its logic needs to go on.
#pragma once

#include "data/wire/rooms_protocol.h"
#include "engine/serial/record.h"

namespace qx::local {

struct KeptMember {
  String userId;
  // Unix milliseconds; 0 while the member was present. A restart counts every member away from
  // when the server starts again, whatever this says.
  std::int64_t awaySince = 0;
};
QX_MSGPACK(KeptMember, userId, awaySince);

struct KeptRoom {
  String name;
  String version;
  String creator;
  Ref<RoomOptions> options;
  List<Ref<KeptMember>> members;
  // Unix milliseconds, like `awaySince`.
  std::int64_t lastDeparture = 0;
  List<std::uint8_t> logic;
};
QX_MSGPACK(KeptRoom, name, version, creator, options, members, lastDeparture, logic);

}  // namespace qx::local
