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
  Request& request = _latestRequests[userId] = {_clock.UtcNow(), session};
  request.found = HasOwnPeer(userId, session);
  Bear(userId);
}

bool PushServer::HasOwnPeer(const std::string& userId, const std::string& session) const {
  return std::ranges::any_of(_peers, [&](const Peer& peer) {
    return IsOpen(peer) && peer.userId == userId && peer.vouchedBy == session;
  });
}

// Nothing on the push channel proves who a peer is, so a session counts one connection, and only
// when the claim near its request is the only one: with two, either may be a stranger's, and
// neither counts. A claim stands while the session that bore it out is the user's newest.
void PushServer::Bear(const std::string& userId) {
  const auto request = _latestRequests.find(userId);
  if (request == _latestRequests.end()) {
    return;
  }
  const auto& [at, session, found] = request->second;
  std::vector<Peer*> near;
  for (Peer& peer : _peers) {
    if (peer.userId != userId) {
      continue;
    }
    if (!peer.vouchedBy.empty() && peer.vouchedBy != session) {
      peer.vouchedBy.clear();
    }
    const bool isNear = peer.claimedAt <= at ? at - peer.claimedAt <= kVouchWindow
                                             : !found && peer.claimedAt - at <= kClaimLead;
    if (IsOpen(peer) && !peer.borneOut && isNear) {
      near.push_back(&peer);
    }
  }
  if (near.size() == 1 && !HasOwnPeer(userId, session)) {
    Peer& own = *near.front();
    BearOut(own, session);
    PeerLimits::KeepAccountsShare(_peers, PlaceOf, HangUp, userId,
                                  [&](const Peer& other) { return &other == &own; });
  }
}

// A claim counts for its user only once a session has borne it out.
PeerLimits::Place PushServer::PlaceOf(const Peer& peer) {
  return {.address = peer.address,
          .account = peer.borneOut ? std::string_view(peer.userId) : std::string_view(),
          .open = !peer.connection->isClosed()};
}

void PushServer::HangUp(Peer& peer) {
  peer.connection->Close();
}

void PushServer::BearOut(Peer& peer, const std::string& session) {
  peer.vouchedBy = session;
  peer.borneOut = true;
  peer.borneOutAt = _clock.UtcNow();
  for (const Bytes& frame : peer.held) {
    peer.connection->Send(frame);
  }
  // The client may answer each of them.
  peer.pace.Earn(peer.held.size());
  peer.held.clear();
  peer.heldBytes = 0;
}

// A connection that holds more than an honest client is ever pushed in its first half minute is
// nobody's own: it is hung up on.
void PushServer::Hold(Peer& peer, Bytes frame) {
  peer.heldBytes += frame.size();
  if (peer.heldBytes > kMostHeldBytes) {
    peer.held.clear();
    peer.heldBytes = 0;
    return peer.connection->Close();
  }
  peer.held.push_back(std::move(frame));
}

void PushServer::Poll() {
  for (std::size_t accepted = 0; accepted < PeerLimits::kAcceptsPerPoll; ++accepted) {
    auto connection = PeerLimits::Accept(_listener, _peers, PlaceOf, HangUp);
    if (!connection) {
      break;
    }
    std::string address = connection->peerAddress();
    _peers.push_back(
        {.connection = std::move(connection),
         .address = std::move(address),
         .reader = FrameReader(PeerLimits::kLargestHello),
         .pace = PeerLimits::Pace(PeerLimits::kPushFramesAtStart, PeerLimits::kPushFramesAtOnce,
                                  PeerLimits::kPushFramesPerSecond, _clock.UtcNow()),
         .pastPace = Silence(_clock),
         .silence = Silence(_clock)});
  }
  const DateTime now = _clock.UtcNow();
  for (Peer& peer : _peers) {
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
  const std::set<std::string> claimed = ClaimedUsers();
  std::erase_if(_latestRequests, [&](const auto& entry) {
    return now - entry.second.at > kVouchWindow && !claimed.contains(entry.first);
  });
}

// The client sends nothing more after its INIT, however long it stays: what keeps a claim is the
// session that bore it out. A connection whose claim no session bore out in time goes, so that
// claims of anybody cannot fill the service; a new claim does not put its time off.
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
        if (peer.userId.empty()) {
          peer.firstClaimAt = _clock.UtcNow();
        }
        peer.userId = init.userId;
        peer.claimedAt = _clock.UtcNow();
        peer.vouchedBy.clear();
        peer.borneOut = false;
        peer.held.clear();
        peer.heldBytes = 0;
        // The player's own client is connected already, so this is somebody else's.
        const auto request = _latestRequests.find(peer.userId);
        if (request != _latestRequests.end() && HasOwnPeer(peer.userId, request->second.session)) {
          return peer.connection->Close();
        }
        Bear(peer.userId);
      }
      peer.reader.SetMaxLength(kLargestPacket);
      peer.connection->Send(WriteFrame(
          WritePacket(TcpPacketType::INIT, TcpInitRes{.time = _clock.UnixMilliseconds()})));
    }
  } catch (const Error&) {
    peer.connection->Close();
  }
}

void PushServer::Send(const std::string& userId, std::string_view packet) {
  for (Peer& peer : _peers) {
    if (peer.userId != userId || !IsOpen(peer)) {
      continue;
    }
    if (peer.borneOut) {
      peer.connection->Send(WriteFrame(packet));
      peer.pace.Earn(1);
    } else {
      Hold(peer, WriteFrame(packet));
    }
  }
}

}  // namespace qx::local
