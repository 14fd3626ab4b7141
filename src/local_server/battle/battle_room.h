// What plays in a battle's room: the set-up exchange with the clients, the master battle and its
// clock, the holds for clients that are not ready, rejoins, and the end.
#pragma once

#include <memory>

#include "local_server/rooms/room.h"

namespace qx::local {

struct Backend;

std::unique_ptr<RoomLogic> MakeBattleRoom(Backend& backend, Room& room);

}  // namespace qx::local
