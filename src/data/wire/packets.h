// The two envelopes of the battle protocol. Each `data` is the MessagePack form of a record.
#pragma once

#include "data/wire/commands.h"
#include "engine/serial/record.h"

namespace qx {

struct PacketData {
  NCommand cmd{};
  List<std::uint8_t> data;
};
QX_MSGPACK(PacketData, cmd, data);

// Everything that the server sends comes in such a batch, to be applied in order.
struct PacketsData {
  static constexpr NCommand kCommand = NCommand::PACKETS;

  List<Ref<PacketData>> packets;
};
QX_MSGPACK(PacketsData, packets);

struct ServicePacketData {
  static constexpr NCommand kCommand = NCommand::INPUT_SERVICE;

  NServiceCommand cmd{};
  List<std::uint8_t> data;
};
QX_MSGPACK(ServicePacketData, cmd, data);

}  // namespace qx
