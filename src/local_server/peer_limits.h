// What the services of the local server allow a peer that keeps a connection: how many may be
// connected at once, from all addresses and from one, and how long and how much a peer may send
// before it has said who it is.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/net/tcp.h"
#include "engine/time/date_time.h"

namespace qx::local::PeerLimits {

// Past this many peers of one service, a new connection is hung up on at once.
inline constexpr std::size_t kMaxPeers = 256;
// And past this many from its own address, so that one address never holds all the places.
inline constexpr std::size_t kMaxPeersPerAddress = kMaxPeers / 4;
// A peer that has not said its hello by then is hung up on.
inline constexpr TimeSpan kHelloWait{15 * kTicksPerSecond};
// The largest frame of a peer that has not said its hello yet.
inline constexpr std::int32_t kLargestHello = 2048;

// A service's peer, or the pointer that holds it, keeps the address that it connected from.
template <class Peer>
const std::string& AddressOf(const Peer& peer) {
  if constexpr (requires { peer->address; }) {
    return peer->address;
  } else {
    return peer.address;
  }
}

// The next waiting connection while fewer than `kMaxPeers` of `peers` are open, and fewer than
// `kMaxPeersPerAddress` from its address, or null. Connections past a cap are closed, so that
// they do not wait in the queue.
template <class Peers>
std::unique_ptr<TcpConnection> Accept(TcpListener& listener, const Peers& peers) {
  while (auto connection = listener.Accept()) {
    const std::string& address = connection->peerAddress();
    const auto fromThere =
        std::ranges::count_if(peers, [&](const auto& peer) { return AddressOf(peer) == address; });
    if (peers.size() < kMaxPeers && static_cast<std::size_t>(fromThere) < kMaxPeersPerAddress) {
      return connection;
    }
  }
  return nullptr;
}

}  // namespace qx::local::PeerLimits
