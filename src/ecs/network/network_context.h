// The server channels and the battle room.
#pragma once

#include "ecs/network/network_components.h"
#include "engine/ecs/component_table.h"

namespace qx {

// Takes whatever the battle sends, as its `NCommand` number and its encoded record: a master's
// events for its clients, or a client's commands for the battle server.
using BattleEventSink = std::function<void(std::uint8_t command, Bytes record)>;

#define QX_CONTEXT(Suffix) Network##Suffix
#define QX_TABLE "ecs/network/network_table.inc"
#define QX_CONTEXT_MEMBERS BattleEventSink eventSink;
#include "engine/ecs/declare_context.inc"

}  // namespace qx
