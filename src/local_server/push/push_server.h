// The server's end of the push channel. A peer claims its user id in its INIT and proves the claim
// with the user's REST session, which goes no further: no packet that the server pushes carries a
// secret. A claim proven so is borne out at once, and only such a claim hears the user's pushes or
// shows the user online; any other claim of the id hears nothing and is hung up on.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
struct TcpInit;
}  // namespace qx

namespace qx::local {

class PushServer {
 public:
  // How long a peer whose claim proved no session stays, from its first INIT.
  static constexpr TimeSpan kVouchWindow{30 * kTicksPerSecond};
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

  // The digest of `session` when it is the current session of `userId`, the one that `Vouch` is
  // given for it; none when it is not. It may throw `Error`, which hangs the peer up.
  using SessionCheck = std::function<std::optional<std::string>(const std::string& userId,
                                                                const std::string& session)>;

  PushServer(const Clock& clock, int port) : _clock(clock), _listener(port) {}

  // Until it is set, no claim is proven.
  void SetSessionCheck(SessionCheck check) { _sessionCheck = std::move(check); }
  // Until it is set, every account counts as played when a newcomer needs a place.
  void SetUnplayedCheck(PeerLimits::IsUnplayed isUnplayed) { _isUnplayed = std::move(isUnplayed); }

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
  // sign-in has opened it: the claims that an older session bore out no longer show the user
  // online. They still hear the user's pushes, so that the older client hears that its session
  // has ended. Only a claim that proves a session bears it out.
  void Vouch(const std::string& userId, const std::string& session);

  void Poll();
  // To each connection of the user whose claim a session has borne out; nothing is kept for any
  // other, nor for one who is offline. Work that changes anything uses `Call::Push`, which waits
  // for the commit.
  void Send(const std::string& userId, std::string_view packet);

 private:
  static constexpr std::int32_t kLargestPacket = 4096;
  // What is read and waiting of a connection at most: a few of its largest packets.
  static constexpr std::size_t kMostBytesPerPoll = 8 * (kLargestPacket + Frame::HEADER_SIZE);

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
    // The client claims once, on connecting.
    DateTime firstClaimAt;
    // The digest of the session that the claim proved; empty until it has, and again once a
    // newer session has taken its place.
    std::string vouchedBy;
    // Whether the claim proved a session. The peer of an older session still hears that it has
    // ended.
    bool borneOut = false;
    DateTime borneOutAt;
    // As its claim found its account once borne out.
    bool unplayed = false;
  };

  bool IsOpen(const Peer& peer) const { return !peer.connection->isClosed(); }
  // An open connection of the user whose claim its current session bore out.
  bool HasOwnPeer(const std::string& userId) const;

  std::set<std::string> UsersWhere(const std::function<bool(const Peer&)>& holds) const;
  // Reads what a peer has sent, as far as its pace lets in.
  void Serve(Peer& peer, DateTime now);
  void HangUpIfIdle(Peer& peer);
  void Receive(Peer& peer, const Bytes& packet);
  void Claim(Peer& peer, const TcpInit& init);
  std::optional<std::string> Proof(const TcpInit& init) const;
  void BearOut(Peer& peer, const std::string& session);
  static PeerLimits::Place PlaceOf(const Peer& peer);
  static void HangUp(Peer& peer);

  const Clock& _clock;
  TcpListener _listener;
  SessionCheck _sessionCheck;
  PeerLimits::IsUnplayed _isUnplayed;
  std::vector<Peer> _peers;
  std::set<std::string> _toldOnline;
  // Until when each user whose borne-out claim ended counts as in use.
  std::map<std::string, DateTime> _endedClaims;
  std::vector<std::pair<std::string, TimeSpan>> _heldClaims;
};

}  // namespace qx::local
