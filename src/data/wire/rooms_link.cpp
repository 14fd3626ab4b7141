#include "data/wire/rooms_link.h"

#include "engine/time/clock.h"

namespace qx {
namespace {

constexpr std::int32_t kMaxFrameLength = 4 << 20;
// A stall of our own, or a jump of the clock, is not the peer's silence.
constexpr TimeSpan kMaxSilencePerPoll{kTicksPerSecond};

}  // namespace

RoomsLink::RoomsLink(std::unique_ptr<TcpConnection> connection, const Clock& clock)
    : _connection(std::move(connection)),
      _clock(clock),
      _reader(kMaxFrameLength),
      _lastPoll(clock.UtcNow()) {}

void RoomsLink::QueueFrame(RoomsProtocol::Kind kind, Bytes record) {
  record.insert(record.begin(), static_cast<std::uint8_t>(kind));
  const Bytes frame = WriteFrame(record);
  _queued.insert(_queued.end(), frame.begin(), frame.end());
}

void RoomsLink::Flush() {
  _connection->Send(std::exchange(_queued, {}));
}

std::vector<RoomsMessage> RoomsLink::Poll() {
  std::vector<RoomsMessage> messages;
  _reader.Append(_connection->Poll());
  while (const auto frame = _reader.Next()) {
    if (frame->kind != Frame::Kind::Body) {
      Close();
      break;
    }
    messages.push_back({RoomsProtocol::Kind{frame->body.front()},
                        Bytes(frame->body.begin() + 1, frame->body.end())});
  }

  const DateTime now = _clock.UtcNow();
  const TimeSpan passed = now - std::exchange(_lastPoll, now);
  _silence =
      messages.empty() ? _silence + std::clamp(passed, TimeSpan(), kMaxSilencePerPoll) : TimeSpan();
  if (hasTimedOut()) {
    Close();
  }
  return messages;
}

}  // namespace qx
