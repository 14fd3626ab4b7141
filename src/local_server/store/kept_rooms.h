// The rooms that the server keeps in its database, so that a battle goes on after a restart: all of
// them are written at once, in one transaction, and read when the server starts.
#pragma once

#include <vector>

#include "engine/time/date_time.h"
#include "local_server/rooms/kept_room.h"

namespace qx::local {

class Database;

namespace KeptRooms {

struct Entry {
  KeptRoom room;
  DateTime keptAt;
};

// In the place of those written before.
void Write(Database& database, const std::vector<KeptRoom>& rooms, DateTime now);
// A row that does not decode is logged and left out.
std::vector<Entry> Read(Database& database);

}  // namespace KeptRooms
}  // namespace qx::local
