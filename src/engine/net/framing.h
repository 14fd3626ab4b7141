// Messages on a byte stream, each behind its length as a signed 32-bit big-endian number.
//
//   connection.Send(WriteFrame(body));
//   reader.Append(connection.Poll());
//   while (const auto frame = reader.Next()) { ... }
#pragma once

#include <optional>

#include "engine/base/byte_view.h"

namespace qx {

Bytes WriteFrame(ByteView body);

struct Frame {
  enum class Kind {
    Body,
    // A length below 1. The stream goes on with the next header.
    Empty,
    // A length above the limit. The reader gives nothing more: close the connection.
    TooLarge,
  };

  // The length in front of each body.
  static constexpr std::size_t HEADER_SIZE = 4;

  Kind kind = Kind::Body;
  // As the header announced it.
  std::int32_t length = 0;
  Bytes body;
};

class FrameReader {
 public:
  explicit FrameReader(std::int32_t maxLength) : _maxLength(maxLength) {}

  // A peer that has not said who it is yet gets a smaller limit than one that has.
  void SetMaxLength(std::int32_t maxLength) { _maxLength = maxLength; }

  void Append(ByteView bytes);
  // None until a whole frame has arrived.
  std::optional<Frame> Next();
  // Whether bytes of a frame that has not come whole wait, once `Next` has given what it can.
  bool isMidFrame() const { return !_broken && _buffer.size() > _consumed; }
  // The bytes appended and not yet given as frames.
  std::size_t waiting() const { return _broken ? 0 : _buffer.size() - _consumed; }
  // The room that the reader holds for them. Past a large frame it gives the room back once all is
  // read, so that a connection that sent one large frame keeps no memory of it.
  std::size_t held() const { return _buffer.capacity(); }
  static constexpr std::size_t kKeptRoom = 64 * 1024;

 private:
  std::int32_t _maxLength;
  Bytes _buffer;
  std::size_t _consumed = 0;
  bool _broken = false;
};

}  // namespace qx
