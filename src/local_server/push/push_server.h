// The server's end of the push channel. A peer only claims its user id and proves nothing, so no
// packet may carry a secret.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/framing.h"
#include "engine/net/tcp.h"

namespace qx {
class Clock;
}

namespace qx::local {

class PushServer {
 public:
  PushServer(const Clock& clock, int port) : _clock(clock), _listener(port) {}

  int port() const { return _listener.port(); }
  std::set<std::string> OnlineUsers() const;
  // The users who have come online (true) or gone offline (false) since the last call.
  std::vector<std::pair<std::string, bool>> TakePresenceChanges();

  void Poll();
  // To each connection of the user; nothing is kept for one who is offline. Work that changes
  // anything uses `Call::Push`, which waits for the commit.
  void Send(const std::string& userId, std::string_view packet);

 private:
  static constexpr std::int32_t kLargestPacket = 4096;

  struct Peer {
    std::unique_ptr<TcpConnection> connection;
    FrameReader reader{kLargestPacket};
    std::string userId;
  };

  void Receive(Peer& peer, const Bytes& packet);

  const Clock& _clock;
  TcpListener _listener;
  std::vector<Peer> _peers;
  std::set<std::string> _toldOnline;
};

}  // namespace qx::local
