// One end of a connection that speaks the chat protocol. Client and service both use it.
#pragma once

#include "data/wire/chat_protocol.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "engine/serial/msgpack.h"

namespace qx {

struct ChatWireMessage {
  ChatProtocol::Kind kind{};
  Bytes record;

  // Throws an `Error` for bytes that are not such a record.
  template <class Record>
  Record As() const {
    return std::move(*MsgPack::Read<Record>(record));
  }
};

class ChatLink {
 public:
  explicit ChatLink(std::unique_ptr<TcpConnection> connection);

  template <class Record>
  void Send(const Record& record) {
    SendFrame(Record::kKind, MsgPack::Write(record));
  }

  // The messages that have arrived, at most `most` of them, the others waiting for the next
  // call. Closes the link on a bad frame.
  std::vector<ChatWireMessage> Poll(std::size_t most = SIZE_MAX);

  // Until a peer has said who it is, the service keeps little of what it sends; and a poll reads
  // only a few such frames, so that a flood is not read further than its first.
  void SetLargestFrame(std::int32_t bytes);

  // Whether the peer has begun a frame that has not come whole.
  bool isMidFrame() const { return _reader.isMidFrame(); }

  void Close() { _connection->Close(); }
  bool isClosed() const { return _connection->isClosed(); }
  bool isConnected() const { return _connection->isConnected(); }

 private:
  void SendFrame(ChatProtocol::Kind kind, Bytes record);

  std::unique_ptr<TcpConnection> _connection;
  FrameReader _reader;
  std::size_t _mostPerPoll = TcpConnection::kMostBytesPerPoll;
};

}  // namespace qx
