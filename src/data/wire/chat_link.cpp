#include "data/wire/chat_link.h"

namespace qx {

ChatLink::ChatLink(std::unique_ptr<TcpConnection> connection)
    : _connection(std::move(connection)), _reader(ChatProtocol::kMaxFrameBytes) {}

void ChatLink::SendFrame(ChatProtocol::Kind kind, Bytes record) {
  record.insert(record.begin(), static_cast<std::uint8_t>(kind));
  _connection->Send(WriteFrame(record));
}

std::vector<ChatWireMessage> ChatLink::Poll() {
  std::vector<ChatWireMessage> messages;
  _reader.Append(_connection->Poll());
  while (const auto frame = _reader.Next()) {
    if (frame->kind != Frame::Kind::Body) {
      Close();
      break;
    }
    messages.push_back({ChatProtocol::Kind{frame->body.front()},
                        Bytes(frame->body.begin() + 1, frame->body.end())});
  }
  return messages;
}

}  // namespace qx
