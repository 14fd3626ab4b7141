/*
 * Puts bodies behind a length header and cuts an incoming byte stream back into frames. `Append`
 * collects bytes and `Next` moves `_consumed` past each finished frame, while the consumed bytes
 * stay in `_buffer` until the next `Append` erases them all in one move. After a length above the
 * limit, `Append` takes no more bytes and `Next` gives no more frames.
 */
#include "engine/net/framing.h"

namespace qx {

Bytes WriteFrame(ByteView body) {
  Bytes frame;
  frame.reserve(Frame::HEADER_SIZE + body.size());
  for (const int shift : {24, 16, 8, 0}) {
    // Each push keeps the low 8 bits of the shifted size, so a body of 300 bytes gets the header
    // 0, 0, 1, 44.
    frame.push_back(body.size() >> shift);
  }
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

void FrameReader::Append(ByteView bytes) {
  if (!_broken) {
    _buffer.erase(_buffer.begin(), _buffer.begin() + std::exchange(_consumed, 0));
    _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
  }
}

std::optional<Frame> FrameReader::Next() {
  if (_consumed == _buffer.size() && _buffer.capacity() > kKeptRoom) {
    _buffer = Bytes();
    _consumed = 0;
  }
  const auto rest = std::span(_buffer).subspan(_consumed);
  if (_broken || rest.size() < Frame::HEADER_SIZE) {
    return std::nullopt;
  }
  const std::int32_t length = rest[0] << 24 | rest[1] << 16 | rest[2] << 8 | rest[3];
  if (length > _maxLength) {
    _broken = true;
    return Frame{Frame::Kind::TooLarge, length};
  }
  if (length < 1) {
    _consumed += Frame::HEADER_SIZE;
    return Frame{Frame::Kind::Empty, length};
  }
  // Nothing is consumed yet, so the next call reads the same header again.
  if (rest.size() < Frame::HEADER_SIZE + length) {
    return std::nullopt;
  }
  _consumed += Frame::HEADER_SIZE + length;
  const auto body = rest.subspan(Frame::HEADER_SIZE, length);
  return Frame{Frame::Kind::Body, length, Bytes(body.begin(), body.end())};
}

}  // namespace qx
