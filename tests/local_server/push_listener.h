// The push channel of one player, as a test reads it: its claim proves the player's session, as our
// client's does.
#pragma once

#include <optional>
#include <string>

#include "data/meta/lib_servers.h"
#include "data/push/tcp_packet.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "engine/serial/json.h"
#include "engine/time/clock.h"
#include "local_server/local_server.h"

namespace qx::local {

class Listener {
 public:
  Listener(LocalServer& server, const LibServers& servers, std::string userId,
           const std::string& session)
      : _server(server),
        _connection(servers.servers[0]->tcpHost, servers.servers[0]->tcpPort),
        _userId(std::move(userId)) {
    _connection.Send(WriteFrame(Json::Write(TcpInit{.userId = _userId, .session = session})));
    Check(Next().find(R"("type":"INIT")") != std::string::npos, "no INIT");
  }

  // The next packet of the type, with what came before it dropped; "" when none comes.
  std::string Await(std::string_view type, double seconds = 5) {
    const double deadline = MonotonicSeconds() + seconds;
    const std::string tag = fmt::format(R"("type":"{}")", type);
    while (MonotonicSeconds() < deadline) {
      if (const std::optional<std::string> packet = Poll();
          packet && packet->find(tag) != std::string::npos) {
        return *packet;
      }
    }
    return {};
  }

 private:
  std::optional<std::string> Poll() {
    _server.Poll();
    _reader.Append(_connection.Poll());
    if (const std::optional<Frame> frame = _reader.Next()) {
      return std::string(ByteView(frame->body).text());
    }
    return std::nullopt;
  }

  std::string Next() {
    const double deadline = MonotonicSeconds() + 5;
    while (MonotonicSeconds() < deadline) {
      if (std::optional<std::string> packet = Poll()) {
        return *packet;
      }
    }
    return {};
  }

  LocalServer& _server;
  TcpConnection _connection;
  FrameReader _reader{4096};
  std::string _userId;
};

}  // namespace qx::local
