/*
 * Packs outgoing records into length frames that wait in one buffer until a flush, and on each
 * poll cuts arrived bytes back into messages, measures the peer's silence and closes the link when
 * it must.
 */
#include "data/wire/rooms_link.h"

namespace qx {
RoomsLink::RoomsLink(std::unique_ptr<TcpConnection> connection, const Clock& clock)
    : _connection(std::move(connection)), _reader(kLargestFrame), _silence(clock) {}

void RoomsLink::QueueFrame(RoomsProtocol::Kind kind, Bytes record) {
  // MessagePack writes a number below 128 as that one byte, and the kinds run from 1 to 14.
  record.insert(record.begin(), static_cast<std::uint8_t>(kind));
  const Bytes frame = WriteFrame(record);
  _queued.insert(_queued.end(), frame.begin(), frame.end());
}

void RoomsLink::SetLargestFrame(std::int32_t bytes) {
  constexpr std::size_t kFramesPerPoll = 8;
  _reader.SetMaxLength(bytes);
  _mostPerPoll = std::min(TcpConnection::kMostBytesPerPoll,
                          kFramesPerPoll * (static_cast<std::size_t>(bytes) + Frame::HEADER_SIZE));
}

void RoomsLink::Flush() {
  _connection->Send(std::exchange(_queued, {}));
}

std::vector<RoomsMessage> RoomsLink::Poll(std::size_t most) {
  std::vector<RoomsMessage> messages;
  _reader.Append(_connection->Poll(_mostPerPoll));
  while (messages.size() < most) {
    const auto frame = _reader.Next();
    if (!frame) {
      break;
    }
    if (frame->kind != Frame::Kind::Body) {
      Close();
      break;
    }
    messages.push_back({RoomsProtocol::Kind{frame->body.front()},
                        Bytes(frame->body.begin() + 1, frame->body.end())});
  }

  // Bytes of an unfinished frame do not count as speech, only whole messages do.
  _silence.Poll(!messages.empty());
  if (hasTimedOut()) {
    Close();
  }
  return messages;
}

}  // namespace qx
