// The server's end of the push channel. A peer only claims its user id and proves nothing, so no
// packet may carry a secret, and nobody is told that a player is online on the word of a claim
// alone: the player's REST session must bear it out.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/framing.h"
#include "engine/net/silence.h"
#include "engine/net/tcp.h"
#include "local_server/peer_limits.h"

namespace qx {
class Clock;
}

namespace qx::local {

class PushServer {
 public:
  // How near to a peer's INIT a request of the user's session must come to bear the claim out. A
  // peer whose claim none has borne out by then is hung up on.
  static constexpr TimeSpan kVouchWindow{30 * kTicksPerSecond};
  // How long before a claim a request may come and still bear it out: a client that resumes asks
  // for its check while it connects again.
  static constexpr TimeSpan kClaimLead{5 * kTicksPerSecond};
  // A game that goes to the background hangs up its push connection and keeps its seat in a
  // battle for two minutes at most, after which the battle is paid. A claim that a session bore
  // out counts after it ends for `kClaimGraceFactor` times as long as it was held, up to
  // `kClaimGrace`: a game paused some seconds into its first battle keeps its account until that
  // battle is paid, and a new player who played the lesson for some minutes and closed the game
  // keeps the account past the hour in which the machine keeps new accounts for good. With 256
  // places a program that hands them round keeps no more than some 7,700 users in use so, however
  // long the longest grace: each claim's grace is as long as thirty of it.
  static constexpr std::int64_t kClaimGraceFactor = 30;
  static constexpr TimeSpan kClaimGrace{2 * 60 * 60 * kTicksPerSecond};
  // How long after it ends a claim that a session bore out and that stood for `held` counts.
  static TimeSpan GraceOf(TimeSpan held) {
    return std::min(kClaimGrace,
                    TimeSpan(std::max<std::int64_t>(held.ticks(), 0) * kClaimGraceFactor));
  }

  PushServer(const Clock& clock, int port) : _clock(clock), _listener(port) {}

  int port() const { return _listener.port(); }
  std::size_t peerCount() const { return _peers.size(); }
  // Whom the peers claim to be.
  std::set<std::string> ClaimedUsers() const;
  // Those whom a peer claims to be, and those whose claim that a session bore out ended lately:
  // the players whose games are running, also for a while after their connection has gone, as a
  // paused game's does.
  std::set<std::string> UsersInUse() const;
  // Those whose claims their sessions have borne out: the players whom others may see online.
  std::set<std::string> OnlineUsers() const;
  // How long each claim that a session bore out and that has ended since the last call stood,
  // by user: how long its player's game was running.
  std::vector<std::pair<std::string, TimeSpan>> TakeEndedClaims() {
    return std::exchange(_heldClaims, {});
  }
  // The users who have come online (true) or gone offline (false) since the last call.
  std::vector<std::pair<std::string, bool>> TakePresenceChanges();

  // A request has just shown the current session of `userId`, whose digest is `session`, or a
  // sign-in has opened it. The session bears out one connection of the user, its own: the one claim
  // made near the request, while the session has none. The claims that an older session bore out
  // no longer count.
  void Vouch(const std::string& userId, const std::string& session);

  void Poll();
  // To each connection of the user whose claim a session has borne out; a connection whose claim
  // none has yet gets it once one does, and never if none does. Nothing is kept for one who is
  // offline. Work that changes anything uses `Call::Push`, which waits for the commit.
  void Send(const std::string& userId, std::string_view packet);

 private:
  static constexpr std::int32_t kLargestPacket = 4096;
  // What is read and waiting of a connection at most: a few of its largest packets.
  static constexpr std::size_t kMostBytesPerPoll = 8 * (kLargestPacket + Frame::HEADER_SIZE);
  // What an unproven connection may have waiting: the pushes of a busy half minute.
  static constexpr std::size_t kMostHeldBytes = 64 * 1024;

  struct Peer {
    std::unique_ptr<TcpConnection> connection;
    std::string address;
    FrameReader reader;
    // Frames past it wait to be read.
    PeerLimits::Pace pace;
    // While frames wait past its pace.
    Silence pastPace;
    // Until its INIT.
    Silence silence;
    std::string userId;
    DateTime claimedAt;
    // The client claims once, on connecting.
    DateTime firstClaimAt;
    // The digest of the session that bore the claim out; empty until one has, and again once a
    // newer session has taken its place.
    std::string vouchedBy;
    // Whether any session has borne the claim out. The peer of an older session still hears
    // that it has ended.
    bool borneOut = false;
    DateTime borneOutAt;
    // The pushes that came before the claim was borne out, framed; a stranger hears none of them.
    std::vector<Bytes> held;
    std::size_t heldBytes = 0;
  };

  bool IsOpen(const Peer& peer) const { return !peer.connection->isClosed(); }
  bool HasOwnPeer(const std::string& userId, const std::string& session) const;

  struct Request {
    DateTime at;
    std::string session;
    // The session's own connection stood when the request came, so no later claim is the one
    // that it bears out.
    bool found = false;
  };

  std::set<std::string> UsersWhere(const std::function<bool(const Peer&)>& holds) const;
  void HangUpIfIdle(Peer& peer);
  void Receive(Peer& peer, const Bytes& packet);
  void Bear(const std::string& userId);
  void BearOut(Peer& peer, const std::string& session);
  static PeerLimits::Place PlaceOf(const Peer& peer);
  static void HangUp(Peer& peer);
  static void Hold(Peer& peer, Bytes frame);

  const Clock& _clock;
  TcpListener _listener;
  std::vector<Peer> _peers;
  std::set<std::string> _toldOnline;
  // The latest request of each user, while it may still bear a claim out.
  std::map<std::string, Request> _latestRequests;
  // Until when each user whose borne-out claim ended counts as in use.
  std::map<std::string, DateTime> _endedClaims;
  std::vector<std::pair<std::string, TimeSpan>> _heldClaims;
};

}  // namespace qx::local
