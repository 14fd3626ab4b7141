// What the services of the local server allow a peer that keeps a connection: how many may be
// connected at once, and how long and how much a peer may send before it has said who it is.
#pragma once

#include <memory>

#include "engine/net/tcp.h"
#include "engine/time/date_time.h"

namespace qx::local::PeerLimits {

// Past this many peers of one service, a new connection is hung up on at once.
inline constexpr std::size_t kMaxPeers = 256;
// A peer that has not said its hello by then is hung up on.
inline constexpr TimeSpan kHelloWait{15 * kTicksPerSecond};
// The largest frame of a peer that has not said its hello yet.
inline constexpr std::int32_t kLargestHello = 2048;

// The next waiting connection while fewer than `kMaxPeers` are open, or null. Connections past
// the cap are closed, so that they do not wait in the queue.
inline std::unique_ptr<TcpConnection> Accept(TcpListener& listener, std::size_t open) {
  while (auto connection = listener.Accept()) {
    if (open < kMaxPeers) {
      return connection;
    }
  }
  return nullptr;
}

}  // namespace qx::local::PeerLimits
