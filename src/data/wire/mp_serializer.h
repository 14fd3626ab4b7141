// Turns the battle protocol's records into bytes and back, and puts them into their envelopes.
#pragma once

#include "data/wire/packets.h"
#include "engine/serial/msgpack.h"

namespace qx::MPSerializer {

// Takes a record or a `Ref` to one.
template <class Record>
Bytes Serialize(const Record& record) {
  return MsgPack::Write(record);
}

// Absent for nil. Throws an `Error` for bytes that are not such a record.
template <class Record>
Ref<Record> Deserialize(std::span<const std::uint8_t> bytes) {
  return MsgPack::Read<Record>(bytes);
}

// One entry of the server's batch.
template <class Record>
Ref<PacketData> ToPacket(const Record& record) {
  return Share(PacketData{Record::kCommand, Serialize(record)});
}

template <class Payload>
ServicePacketData ToServicePacket(NServiceCommand command, const Payload& payload) {
  return {command, Serialize(payload)};
}

}  // namespace qx::MPSerializer
