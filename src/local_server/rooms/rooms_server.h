// The rooms service, on a loopback port: it lets clients create, find, leave and rejoin rooms, and
// carries events between them and each room's logic. Nothing happens except inside `Poll`.
#pragma once

#include <map>

#include "engine/net/tcp.h"
#include "local_server/drop_log.h"
#include "local_server/peer_limits.h"
#include "local_server/rate_bound.h"
#include "local_server/rooms/room.h"

namespace qx {
class Clock;
struct RoomsMessage;
}  // namespace qx

namespace qx::local {

// Whether `session` is the current session of `userId`: what a connection must prove at its start.
using SessionCheck = std::function<bool(const std::string& userId, const std::string& session)>;
// Whether `userId` may join the room `roomName` that `creator` made, by its name.
using JoinCheck = std::function<bool(const std::string& userId, const std::string& roomName,
                                     const std::string& creator)>;
// The count that `userId`'s misses go to besides its own, if any: the new accounts that nobody has
// played are counted together for the machine that opened them.
using SharedMisses = std::function<std::optional<std::string>(const std::string& userId)>;

class RoomsServer {
 public:
  // Port 0 takes any free one.
  RoomsServer(const Clock& clock, SessionCheck sessionCheck, RoomLogicFactory factory,
              int port = 0);
  ~RoomsServer();

  // Joins by name that a player may try within `kJoinWindow`, so that nobody guesses a
  // friend's code. As many misses, joins that find no room to enter, are allowed to one player in
  // that time. They are counted for the player and not the address, because every player on the
  // machine shares one, so that a stranger's misses never fail an honest player's right code. A new
  // account that nobody has played yet costs a program nothing to make anew, so the misses of all
  // such accounts of a machine also count together: fresh accounts add no tries, while a player's
  // own account, whose first battle comes before the menu where a code is typed, keeps its own.
  static constexpr std::size_t kJoinsByName = 5;
  static constexpr TimeSpan kJoinWindow{10 * kTicksPerSecond};

  // What one connection may send, so that no flood of it slows anybody else: before its hello our
  // client sends the hello and, when it measures the regions, one PING; after it, at most 30
  // inputs a second, a battle's pings four times a second and the service's every 2 s, so a bound
  // of many times that still holds any flood to a trifle. A peer that sends more, or that has not
  // said its hello within `PeerLimits::kHelloWait`, is hung up on, and so is one whose frame has
  // begun and not come whole within `kFrameWait`.
  static constexpr std::size_t kFramesBeforeHello = 4;
  static constexpr std::size_t kFramesPerSecond = 1000;
  static constexpr TimeSpan kFrameWait{5 * kTicksPerSecond};
  // What one poll reads of a signed-in peer. Our client's frames of a poll come to a few hundred
  // bytes, and even the largest frame comes whole in well under `kFrameWait`, while a peer that
  // floods is read no faster than its pace can judge it: reading 4 MiB of each flooder at once held
  // a player's REST answers to a median of 0.2 to 0.4 s beside 100 to 200 of them.
  static constexpr std::size_t kBytesPerPoll = 64 * 1024;
  // What a room holds as long as it lasts, its name and its lobby properties, in bytes, each
  // property counted with `kPropertyCost` besides its key and value. Our client names a room with
  // a prefix, a user id and a stamp and gives it eight short properties, some 200 bytes in all, so
  // this is room enough, while the frames of a few hundred connections at their largest would
  // otherwise hold gigabytes.
  static constexpr std::size_t kLargestRoom = 2048;
  static constexpr std::size_t kPropertyCost = 32;
  // A random join that finds no room waits up to this long for one that matches, made a moment
  // before and not yet set up by its maker, or while another player's random join has found none
  // in that time, whose room may still come: two players who look at the same moment meet, instead
  // of each making a room that the other, already past its own search, never finds.
  static constexpr TimeSpan kSetUpWait{2 * kTicksPerSecond};
  // A join whose wait ends as another's ends with none, in the same moment, waits on for the room
  // that the other now makes: of several who look at once, each pair meets in turn. At most this
  // long from its request, so that no stream of others' misses keeps a player waiting.
  static constexpr TimeSpan kLongestRandomWait{3 * kSetUpWait.ticks()};
  // A PING is answered at most once in this time: the client pings every 2 s.
  static constexpr TimeSpan kPingAnswerGap{kTicksPerSecond / 2};

  // Until it is set, anybody may join a room by its name.
  void SetJoinCheck(JoinCheck mayJoin) { _mayJoin = std::move(mayJoin); }
  // Until it is set, each player's misses count for that player alone.
  void SetSharedMisses(SharedMisses sharedMisses) { _sharedMisses = std::move(sharedMisses); }
  // Until it is set, every account counts as played when a newcomer needs a place.
  void SetUnplayedCheck(PeerLimits::IsUnplayed isUnplayed) { _isUnplayed = std::move(isUnplayed); }

  int port() const { return _listener.port(); }
  // With the port, as the server list gives it to clients.
  std::string host() const;

  void Poll();

  // The rooms whose logic keeps something, as they stand.
  std::vector<KeptRoom> Keep() const;
  // Tells the players present in the rooms of those names that their room could not be kept, since
  // the disk that holds `folder` is full.
  void TellNotKept(const std::vector<std::string>& rooms, const std::string& folder);
  // And those of these rooms, told so before, that they have been kept since.
  void TellKept(const std::vector<std::string>& rooms);
  // A room as it was kept, whose members are away from now on. The factory makes its logic from
  // what the logic kept.
  void Restore(const KeptRoom& kept, const RoomLogicFactory& factory);

 private:
  struct Peer;

  static PeerLimits::Place PlaceOf(const std::unique_ptr<Peer>& peer);
  static void HangUp(const std::unique_ptr<Peer>& peer);
  void Serve(Peer& peer);
  void CheckPace(Peer& peer, std::size_t heard);
  void AnswerPing(Peer& peer);
  void Receive(Peer& peer, const RoomsMessage& message);
  void Greet(Peer& peer, RoomsProtocol::Hello hello);
  RoomsProtocol::InLobby SeatKeptFor(const RoomsProtocol::Hello& user);
  std::optional<RoomRefusal> Create(Peer& peer, const RoomsProtocol::Create& request);
  std::optional<RoomRefusal> Join(Peer& peer, const RoomsProtocol::Join& request);
  std::optional<RoomRefusal> EnterJoined(Peer& peer, Room& room, bool rejoin);
  std::optional<RoomRefusal> JoinRandom(Peer& peer, const RoomsProtocol::JoinRandom& request);
  std::optional<RoomRefusal> Enter(Peer& peer, const RoomsMessage& request);
  bool SeatRandomly(Peer& peer, const LobbyFilter& filter);
  bool MayYetSeatRandomly(const Peer& peer, const LobbyFilter& filter, DateTime now) const;
  void GoOnWithRandomJoin(Peer& peer, DateTime now);
  bool AnotherFoundNoneLately(const RoomsProtocol::Hello& user, DateTime now) const;
  void Seat(Peer& peer, Room& room, bool created);
  void Unseat(Peer& peer, AwayReason reason);
  Room* FindRoom(const Peer& peer, const std::string& name);

  const Clock& _clock;
  DropLog _drops{"The rooms service"};
  SessionCheck _sessionCheck;
  JoinCheck _mayJoin;
  SharedMisses _sharedMisses;
  PeerLimits::IsUnplayed _isUnplayed;
  RoomLogicFactory _factory;
  TcpListener _listener;
  std::vector<std::unique_ptr<Peer>> _peers;
  // The oldest first, so that whoever has waited longest is matched first.
  std::vector<std::unique_ptr<Room>> _rooms;
  // Each player's latest joins by name, and the latest of them that missed, also under the
  // shared count of those misses.
  RateBound _joinsByName{kJoinsByName, kJoinWindow};
  RateBound _misses{kJoinsByName, kJoinWindow};
  // The latest random joins that found no room, by version and user, each at most `kSetUpWait`
  // old and each of a player who has taken no seat since: once the room that it makes has come,
  // the room holds whom it may suit while it is set up, and the miss holds nobody.
  std::map<std::pair<std::string, std::string>, DateTime> _randomMisses;
};

}  // namespace qx::local
