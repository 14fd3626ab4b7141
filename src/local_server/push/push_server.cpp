#include "local_server/push/push_server.h"

#include <algorithm>

#include "engine/time/clock.h"
#include "local_server/peer_limits.h"
#include "local_server/push/packet.h"

namespace qx::local {

std::set<std::string> PushServer::ClaimedUsers() const {
  return UsersWhere([](const Peer& peer) { return !peer.userId.empty(); });
}

std::set<std::string> PushServer::UsersInUse() const {
  std::set<std::string> users = ClaimedUsers();
  const DateTime now = _clock.UtcNow();
  for (const auto& [userId, until] : _endedClaims) {
    if (now <= until) {
      users.insert(userId);
    }
  }
  return users;
}

std::set<std::string> PushServer::OnlineUsers() const {
  return UsersWhere([this](const Peer& peer) { return IsOpen(peer) && !peer.vouchedBy.empty(); });
}

std::set<std::string> PushServer::UsersWhere(const std::function<bool(const Peer&)>& holds) const {
  std::set<std::string> users;
  for (const Peer& peer : _peers) {
    if (holds(peer)) {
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

void PushServer::Vouch(const std::string& userId, const std::string& session) {
  for (Peer& peer : _peers) {
    if (peer.userId == userId && !peer.vouchedBy.empty() && peer.vouchedBy != session) {
      peer.vouchedBy.clear();
    }
  }
}

bool PushServer::HasOwnPeer(const std::string& userId) const {
  return std::ranges::any_of(_peers, [&](const Peer& peer) {
    return IsOpen(peer) && peer.userId == userId && !peer.vouchedBy.empty();
  });
}

// A claim counts for its user only once it has proved a session.
PeerLimits::Place PushServer::PlaceOf(const Peer& peer) {
  return {.address = peer.address,
          .account = peer.borneOut ? std::string_view(peer.userId) : std::string_view(),
          .open = !peer.connection->isClosed(),
          .unplayed = peer.borneOut && peer.unplayed};
}

void PushServer::HangUp(Peer& peer) {
  peer.connection->Close();
}

// The session is its client's own secret, so the claim is the player's own client, and any claim of
// the user that proves none is somebody else's. Another connection that proved the session may be
// one that a reconnect finds not yet closed: it stays, within the account's share.
void PushServer::BearOut(Peer& own, const std::string& session) {
  own.vouchedBy = session;
  own.borneOut = true;
  own.borneOutAt = _clock.UtcNow();
  own.unplayed = _isUnplayed && _isUnplayed(own.userId);
  for (Peer& peer : _peers) {
    if (&peer != &own && peer.userId == own.userId && !peer.borneOut) {
      peer.connection->Close();
    }
  }
  PeerLimits::KeepAccountsShare(_peers, PlaceOf, HangUp, own.userId,
                                [&](const Peer& other) { return &other == &own; });
}

void PushServer::Poll() {
  const DateTime now = _clock.UtcNow();
  PeerLimits::AcceptNewcomers(_listener, _peers, PlaceOf, HangUp, [&](auto connection) {
    std::string address = connection->peerAddress();
    _peers.push_back(
        {.connection = std::move(connection),
         .address = std::move(address),
         .reader = FrameReader(PeerLimits::kLargestHello),
         .pace = PeerLimits::Pace(PeerLimits::kPushFramesAtStart, PeerLimits::kPushFramesAtOnce,
                                  PeerLimits::kPushFramesPerSecond, now),
         .pastPace = Silence(_clock),
         .silence = Silence(_clock)});
    Serve(_peers.back(), now);
  });
  for (Peer& peer : _peers) {
    Serve(peer, now);
  }
  std::erase_if(_peers, [&](const Peer& peer) {
    if (!peer.connection->isClosed()) {
      return false;
    }
    if (peer.borneOut) {
      const TimeSpan held = std::max(now - peer.borneOutAt, TimeSpan());
      const DateTime until = now + GraceOf(held);
      _endedClaims[peer.userId] = std::max(_endedClaims[peer.userId], until);
      _heldClaims.emplace_back(peer.userId, held);
    }
    return true;
  });
  std::erase_if(_endedClaims, [&](const auto& ended) { return now > ended.second; });
}

void PushServer::Serve(Peer& peer, DateTime now) {
  // A peer has at most a few of the largest frames that it may send read and waiting, of which
  // a poll hears as many as its pace lets in; a frame that closes the connection ends its
  // reading, so that a flood costs no more than its first frames and then its pace.
  peer.reader.Append(peer.connection->Poll(kMostBytesPerPoll -
                                           std::min(kMostBytesPerPoll, peer.reader.waiting())));
  while (!peer.connection->isClosed() && peer.pace.Allows(now)) {
    const auto frame = peer.reader.Next();
    if (!frame) {
      break;
    }
    peer.pace.Use();
    if (frame->kind == Frame::Kind::Body) {
      Receive(peer, frame->body);
    } else if (frame->kind == Frame::Kind::TooLarge) {
      peer.connection->Close();
    }
  }
  HangUpIfIdle(peer);
  peer.pastPace.Poll(peer.pace.Allows(now) || peer.reader.waiting() == 0);
  if (peer.pastPace.length() >= PeerLimits::kPushPastPaceWait) {
    peer.connection->Close();
  }
}

// The client sends nothing more after its INIT, however long it stays: what keeps a claim is the
// session that it proved. A connection whose claim proved none goes in time, so that claims of
// anybody cannot fill the service; a new claim does not put its time off.
void PushServer::HangUpIfIdle(Peer& peer) {
  if (peer.userId.empty()) {
    peer.silence.Poll(false);
    if (peer.silence.length() >= PeerLimits::kHelloWait) {
      peer.connection->Close();
    }
  } else if (!peer.borneOut && _clock.UtcNow() - peer.firstClaimAt > kVouchWindow) {
    peer.connection->Close();
  }
}

// Only `INIT` matters: a player's clan is the server's to know, whatever `CLAN` says.
void PushServer::Receive(Peer& peer, const Bytes& packet) {
  try {
    if (const TcpInit init = *Json::Read<TcpInit>(packet); init.type == TcpPacketType::INIT) {
      if (init.userId != peer.userId) {
        Claim(peer, init);
        if (!IsOpen(peer)) {
          return;
        }
      }
      peer.reader.SetMaxLength(kLargestPacket);
      peer.connection->Send(WriteFrame(
          WritePacket(TcpPacketType::INIT, TcpInitRes{.time = _clock.UnixMilliseconds()})));
    }
  } catch (const Error&) {
    peer.connection->Close();
  }
}

// Our client claims once, on connecting, with the session that it has just signed in with or goes
// on with; only that first claim of a connection is checked, so that a peer costs the server no
// more than one look at a session, as a hello of the chat or the rooms service does. A claim that
// proves no session while the player's own client is connected is somebody else's, and is hung
// up on at once.
void PushServer::Claim(Peer& peer, const TcpInit& init) {
  const bool first = peer.userId.empty();
  if (first) {
    peer.firstClaimAt = _clock.UtcNow();
  }
  peer.userId = init.userId;
  peer.vouchedBy.clear();
  peer.borneOut = false;
  if (const std::optional<std::string> session = first ? Proof(init) : std::nullopt) {
    BearOut(peer, *session);
  } else if (HasOwnPeer(peer.userId)) {
    peer.connection->Close();
  }
}

std::optional<std::string> PushServer::Proof(const TcpInit& init) const {
  if (init.userId.empty() || init.session.empty() || !_sessionCheck) {
    return std::nullopt;
  }
  return _sessionCheck(init.userId, init.session);
}

// A claim whose session a later sign-in has replaced hears the push that tells it so, the first
// one after the sign-in, and is hung up on: its holder is no longer the player's current client.
void PushServer::Send(const std::string& userId, std::string_view packet) {
  for (Peer& peer : _peers) {
    if (peer.userId == userId && IsOpen(peer) && peer.borneOut) {
      peer.connection->Send(WriteFrame(packet));
      // The client may answer it.
      peer.pace.Earn(1);
      if (peer.vouchedBy.empty()) {
        peer.connection->Close();
      }
    }
  }
}

}  // namespace qx::local
