#include "local_server/push/push_server.h"

#include "engine/time/clock.h"
#include "local_server/push/packet.h"

namespace qx::local {

std::set<std::string> PushServer::OnlineUsers() const {
  std::set<std::string> users;
  for (const Peer& peer : _peers) {
    if (!peer.userId.empty()) {
      users.insert(peer.userId);
    }
  }
  return users;
}

std::vector<std::pair<std::string, bool>> PushServer::TakePresenceChanges() {
  std::set<std::string> online = OnlineUsers();
  std::vector<std::pair<std::string, bool>> changes;
  for (const std::string& userId : online) {
    if (!_toldOnline.contains(userId)) {
      changes.emplace_back(userId, true);
    }
  }
  for (const std::string& userId : _toldOnline) {
    if (!online.contains(userId)) {
      changes.emplace_back(userId, false);
    }
  }
  _toldOnline = std::move(online);
  return changes;
}

void PushServer::Poll() {
  while (auto connection = _listener.Accept()) {
    _peers.push_back({std::move(connection)});
  }
  for (Peer& peer : _peers) {
    peer.reader.Append(peer.connection->Poll());
    while (const auto frame = peer.reader.Next()) {
      if (frame->kind == Frame::Kind::Body) {
        Receive(peer, frame->body);
      } else if (frame->kind == Frame::Kind::TooLarge) {
        peer.connection->Close();
      }
    }
  }
  std::erase_if(_peers, [](const Peer& peer) { return peer.connection->isClosed(); });
}

// Only `INIT` matters: a player's clan is the server's to know, whatever `CLAN` says.
void PushServer::Receive(Peer& peer, const Bytes& packet) {
  try {
    if (const TcpInit init = *Json::Read<TcpInit>(packet); init.type == TcpPacketType::INIT) {
      peer.userId = init.userId;
      peer.connection->Send(WriteFrame(
          WritePacket(TcpPacketType::INIT, TcpInitRes{.time = _clock.UnixMilliseconds()})));
    }
  } catch (const Error&) {
    peer.connection->Close();
  }
}

void PushServer::Send(const std::string& userId, std::string_view packet) {
  for (Peer& peer : _peers) {
    if (peer.userId == userId) {
      peer.connection->Send(WriteFrame(packet));
    }
  }
}

}  // namespace qx::local
