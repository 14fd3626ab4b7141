// What plays in a battle's room: the set-up exchange with the clients, the master battle and its
// clock, the holds for clients that are not ready, rejoins, and the end.
#pragma once

#include <memory>

#include "local_server/rooms/room.h"

namespace qx::local {

struct Backend;

std::unique_ptr<RoomLogic> MakeBattleRoom(Backend& backend, Room& room);
// From what the room's logic kept: the battle as it stood, held until a player comes back. Throws
// when it cannot be played up to there again, as with other game data.
std::unique_ptr<RoomLogic> RestoreBattleRoom(Backend& backend, Room& room, ByteView kept);

}  // namespace qx::local
