// What the rules know of the network: whether they decide, and how they send. Everything goes to
// the network context's `eventSink`, which a server fills to pass its master's events on, and the
// client's network controller to pass the player's commands to the room.
#pragma once

#include "data/wire/mp_serializer.h"
#include "ecs/contexts.h"

namespace qx::NetworkExtension {

// Whether these contexts decide the battle. Those of a client have a network controller.
inline bool IsMaster(const Contexts& contexts) {
  return !contexts.network.hasNetworkController();
}

inline int NextNetworkId(Contexts& contexts) {
  return contexts.network.networkIdCounter().value++;
}

// Sends a record under its own command number: `SendCommand(contexts, SilenceData{nid})`.
template <class Record>
void SendCommand(Contexts& contexts, const Record& record) {
  if (contexts.network.eventSink) {
    contexts.network.eventSink(static_cast<std::uint8_t>(Record::kCommand),
                               MPSerializer::Serialize(record));
  }
}

// Turns a side flag of the wire, where true is the room's creator, into the local one, and back.
constexpr bool LocalSide(bool player, bool isCreator) {
  return player == isCreator;
}

}  // namespace qx::NetworkExtension
