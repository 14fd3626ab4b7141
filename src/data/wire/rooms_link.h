// One end of a connection that speaks the rooms protocol. Client and service both use it.
#pragma once

#include <cstdint>

#include "data/wire/rooms_protocol.h"
#include "engine/net/framing.h"
#include "engine/net/silence.h"
#include "engine/net/tcp.h"
#include "engine/serial/msgpack.h"
#include "engine/time/date_time.h"

namespace qx {

class Clock;

struct RoomsMessage {
  RoomsProtocol::Kind kind{};
  Bytes record;

  // Throws an `Error` for bytes that are not such a record.
  template <class Record>
  Record As() const {
    return std::move(*MsgPack::Read<Record>(record));
  }
};

class RoomsLink {
 public:
  static constexpr TimeSpan kMaxSilence{15 * kTicksPerSecond};
  static constexpr std::int32_t kLargestFrame = 4 << 20;

  RoomsLink(std::unique_ptr<TcpConnection> connection, const Clock& clock);

  // Holds the message back until the next `Flush` or `Send`.
  template <class Record>
  void Queue(const Record& record) {
    QueueFrame(Record::kKind, MsgPack::Write(record));
  }
  template <class Record>
  void Send(const Record& record) {
    Queue(record);
    Flush();
  }
  void Flush();

  // The messages that have arrived, at most `most` of them: the rest wait in the link. Closes the
  // link on a bad frame and after `kMaxSilence`, or the silence that `SetMaxSilence` gave.
  std::vector<RoomsMessage> Poll(std::size_t most = SIZE_MAX);
  // Whether bytes of a frame that has not come whole wait.
  bool isMidFrame() const { return _reader.isMidFrame(); }

  // Until a peer has said who it is, the service keeps little of what it sends, and reads a few
  // such frames in each poll.
  void SetLargestFrame(std::int32_t bytes);
  // At most this many bytes are read in one poll, whatever the largest frame: the service reads a
  // signed-in peer a little at a time, so that a flood costs it little before its pace ends it.
  void SetMostPerPoll(std::size_t bytes) { _mostPerPoll = bytes; }
  void SetMaxSilence(TimeSpan most) { _maxSilence = most; }

  void Close() { _connection->Close(); }
  bool isClosed() const { return _connection->isClosed(); }
  bool hasTimedOut() const { return _silence.length() >= _maxSilence; }
  // How long the peer has said nothing.
  TimeSpan silence() const { return _silence.length(); }

 private:
  void QueueFrame(RoomsProtocol::Kind kind, Bytes record);

  std::unique_ptr<TcpConnection> _connection;
  FrameReader _reader;
  Bytes _queued;
  std::size_t _mostPerPoll = TcpConnection::kMostBytesPerPoll;
  Silence _silence;
  TimeSpan _maxSilence = kMaxSilence;
};

}  // namespace qx
