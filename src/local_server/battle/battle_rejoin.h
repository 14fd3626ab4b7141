// What a client that comes back into a running battle is told: the battle's start, marked as a
// reconnect, then the battle's snapshot and what a snapshot lacks.
#pragma once

#include "data/wire/packets.h"
#include "data/wire/room_control.h"

namespace qx {
class MasterBattle;
}

namespace qx::local {

// Adds that to `batch` and holds the battle, whose events the client would drop until it is ready.
// `start` says who plays; it is sent as a reconnect, with the battle's siege.
void AddRejoin(MasterBattle& battle, BattleStartData start, PacketsData& batch);

}  // namespace qx::local
