// Writes the body of a push packet: its type, and beside it the members of its record.
#pragma once

#include <string>

#include "data/push/tcp_packet.h"
#include "engine/serial/json.h"

namespace qx::local {

inline std::string WritePacket(TcpPacketType type) {
  return Json::Write(TcpPacket{type});
}

template <class Record>
std::string WritePacket(TcpPacketType type, const Record& record) {
  std::string packet = WritePacket(type);
  packet.back() = ',';
  return packet + Json::Write(record).substr(1);
}

}  // namespace qx::local
