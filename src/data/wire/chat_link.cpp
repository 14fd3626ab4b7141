/*
 * Sends each record as a frame led by its kind byte, and splits arriving bytes back into such
 * messages, with the reader holding leftovers between polls.
 */
#include "data/wire/chat_link.h"

namespace qx {

ChatLink::ChatLink(std::unique_ptr<TcpConnection> connection)
    : _connection(std::move(connection)), _reader(ChatProtocol::kMaxFrameBytes) {}

void ChatLink::SendFrame(ChatProtocol::Kind kind, Bytes record) {
  record.insert(record.begin(), static_cast<std::uint8_t>(kind));
  _connection->Send(WriteFrame(record));
}

void ChatLink::SetLargestFrame(std::int32_t bytes) {
  constexpr std::size_t kFramesPerPoll = 8;
  _reader.SetMaxLength(bytes);
  // For a 1000-byte limit this is eight times 1000 plus the header, unless the connection's own
  // cap is lower.
  _mostPerPoll = std::min(TcpConnection::kMostBytesPerPoll,
                          kFramesPerPoll * (static_cast<std::size_t>(bytes) + Frame::HEADER_SIZE));
}

std::vector<ChatWireMessage> ChatLink::Poll(std::size_t most) {
  std::vector<ChatWireMessage> messages;
  _reader.Append(_connection->Poll(_mostPerPoll));
  while (messages.size() < most) {
    const auto frame = _reader.Next();
    if (!frame) {
      break;
    }
    if (frame->kind != Frame::Kind::Body) {
      // Messages read before the bad frame are still returned, so a closed link can yield some.
      Close();
      break;
    }
    messages.push_back({ChatProtocol::Kind{frame->body.front()},
                        Bytes(frame->body.begin() + 1, frame->body.end())});
  }
  return messages;
}

}  // namespace qx
