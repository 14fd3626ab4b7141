#include "local_server/rooms/rooms_server.h"

#include "data/wire/rooms_link.h"
#include "engine/base/log.h"
#include "engine/net/silence.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "local_server/peer_limits.h"
#include "local_server/rest/http_server.h"
#include "local_server/rooms/lobby_filter.h"

namespace qx::local {
namespace {

using RoomsProtocol::Kind;

// No client can make the service keep a seat or a deserted room for longer.
constexpr std::int32_t kMaxKeptMs = 10 * kMillisecondsPerMinute;

}  // namespace

struct RoomsServer::Peer {
  RoomsLink link;
  std::string address;
  // Until its hello.
  Silence helloWait;
  // While a frame has begun and not come whole.
  Silence midFrame;
  // The frames of the current second of its pace, and when that second began.
  std::size_t framesHeard = 0;
  DateTime paceStart;
  // When its last PING was answered.
  std::optional<DateTime> lastPingAnswer;
  std::optional<RoomsProtocol::Hello> user;
  // As its hello found its account.
  bool unplayed = false;
  Room* room = nullptr;
  // A random join that waits for a room being set up, and since when.
  std::optional<LobbyFilter> randomJoin;
  DateTime randomJoinSince;
  // When it asked, however often its wait has begun anew since.
  DateTime randomJoinAsked;
};

PeerLimits::Place RoomsServer::PlaceOf(const std::unique_ptr<Peer>& peer) {
  return {.address = peer->address,
          .account = peer->user ? std::string_view(peer->user->userId) : std::string_view(),
          .open = !peer->link.isClosed(),
          .unplayed = peer->unplayed,
          .inGame = peer->room != nullptr};
}

void RoomsServer::HangUp(const std::unique_ptr<Peer>& peer) {
  peer->link.Close();
}

RoomsServer::RoomsServer(const Clock& clock, SessionCheck sessionCheck, RoomLogicFactory factory,
                         int port)
    : _clock(clock),
      _sessionCheck(std::move(sessionCheck)),
      _factory(std::move(factory)),
      _listener(port) {}

RoomsServer::~RoomsServer() = default;

std::string RoomsServer::host() const {
  return fmt::format("{}:{}", kLoopback, port());
}

void RoomsServer::Poll() {
  PeerLimits::AcceptNewcomers(_listener, _peers, PlaceOf, HangUp, [this](auto connection) {
    std::string address = connection->peerAddress();
    _peers.push_back(std::make_unique<Peer>(Peer{.link = RoomsLink(std::move(connection), _clock),
                                                 .address = std::move(address),
                                                 .helloWait = Silence(_clock),
                                                 .midFrame = Silence(_clock),
                                                 .paceStart = _clock.UtcNow()}));
    _peers.back()->link.SetLargestFrame(PeerLimits::kLargestHello);
    Serve(*_peers.back());
  });
  for (const auto& peer : _peers) {
    Serve(*peer);
  }
  std::erase_if(_peers, [](const auto& peer) { return peer->link.isClosed() && !peer->room; });

  const DateTime now = _clock.UtcNow();
  for (const auto& peer : _peers) {
    GoOnWithRandomJoin(*peer, now);
  }
  for (auto room = _rooms.begin(); room != _rooms.end();) {
    room = (*room)->Tick(now) ? room + 1 : _rooms.erase(room);
  }
  _joinsByName.Forget(now);
  _misses.Forget(now);
  std::erase_if(_randomMisses, [&](const auto& miss) {
    return now < miss.second || now - miss.second >= kSetUpWait;
  });
  for (const auto& peer : _peers) {
    peer->link.Flush();
  }
}

void RoomsServer::Serve(Peer& peer) {
  const DateTime now = _clock.UtcNow();
  if (peer.user && (now < peer.paceStart || now - peer.paceStart >= TimeSpan(kTicksPerSecond))) {
    peer.paceStart = now;
    peer.framesHeard = 0;
  }
  try {
    // Until its hello a frame at a time, since what follows the hello is counted after it. One
    // frame past what it may send is enough to know, so a flood is never read further.
    while (!peer.link.isClosed()) {
      const bool greeted = peer.user.has_value();
      const std::vector<RoomsMessage> messages = peer.link.Poll(
          greeted ? kFramesPerSecond - std::min(kFramesPerSecond, peer.framesHeard) + 1 : 1);
      CheckPace(peer, messages.size());
      for (const RoomsMessage& message : messages) {
        Receive(peer, message);
      }
      if (greeted || messages.empty()) {
        break;
      }
    }
  } catch (const std::exception& error) {
    _drops.Drop(_clock.UtcNow(), error.what());
    peer.link.Close();
  }
  if (!peer.user) {
    peer.helloWait.Poll(false);
    if (peer.helloWait.length() >= PeerLimits::kHelloWait) {
      peer.link.Close();
    }
  }
  peer.midFrame.Poll(!peer.link.isMidFrame());
  if (peer.midFrame.length() >= kFrameWait) {
    _drops.Drop(_clock.UtcNow(), "its frame does not come whole");
    peer.link.Close();
  }
  if (peer.link.isClosed()) {
    Unseat(peer, AwayReason::Disconnected);
  }
}

void RoomsServer::CheckPace(Peer& peer, std::size_t heard) {
  peer.framesHeard += heard;
  if (peer.framesHeard > (peer.user ? kFramesPerSecond : kFramesBeforeHello)) {
    Fail("a peer sends more than any client does");
  }
}

// Pings past the client's pace go unanswered, so that a peer that never reads its echoes fills
// nothing.
void RoomsServer::AnswerPing(Peer& peer) {
  const DateTime now = _clock.UtcNow();
  if (peer.lastPingAnswer && now >= *peer.lastPingAnswer &&
      now - *peer.lastPingAnswer < kPingAnswerGap) {
    return;
  }
  peer.lastPingAnswer = now;
  peer.link.Queue(RoomsProtocol::Ping{});
}

void RoomsServer::Receive(Peer& peer, const RoomsMessage& message) {
  if (message.kind == Kind::PING) {
    return AnswerPing(peer);
  }
  Check(peer.user.has_value() != (message.kind == Kind::HELLO), "hello comes first, and only once");
  switch (message.kind) {
    case Kind::HELLO:
      return Greet(peer, message.As<RoomsProtocol::Hello>());
    case Kind::CREATE:
    case Kind::JOIN:
    case Kind::JOIN_RANDOM:
      if (const auto refusal = Enter(peer, message)) {
        peer.link.Queue(RoomsProtocol::Refused{message.kind, *refusal});
      }
      return;
    case Kind::LEAVE:
      peer.randomJoin.reset();
      Unseat(peer, AwayReason::LeftRoom);
      return peer.link.Queue(RoomsProtocol::InLobby{});
    case Kind::EVENT:
      if (peer.room && !peer.room->Deliver(peer.user->userId, message.As<RoomsProtocol::Event>())) {
        peer.link.Queue(RoomsProtocol::Problem{"The room could not handle an event."});
      }
      return;
    default:
      Fail("unexpected kind {}", static_cast<int>(message.kind));
  }
}

// A connection acts for one user, and only once it has shown that user's session.
void RoomsServer::Greet(Peer& peer, RoomsProtocol::Hello hello) {
  Check(!hello.userId.empty(), "no user id");
  if (!_sessionCheck(hello.userId, hello.session)) {
    peer.link.Send(RoomsProtocol::Refused{Kind::HELLO, RoomRefusal::NOT_SIGNED_IN});
    Fail("{} is not signed in", hello.userId.c_str());
  }
  hello.session = {};
  peer.unplayed = _isUnplayed && _isUnplayed(hello.userId);
  peer.user = std::move(hello);
  peer.framesHeard = 0;
  peer.paceStart = _clock.UtcNow();
  PeerLimits::KeepAccountsShare(_peers, PlaceOf, HangUp, peer.user->userId,
                                [&](const auto& other) { return other.get() == &peer; });
  peer.link.SetLargestFrame(RoomsLink::kLargestFrame);
  peer.link.SetMostPerPoll(kBytesPerPoll);
  peer.link.Queue(SeatKeptFor(*peer.user));
}

// A player takes one seat at a time: taking another leaves the one that it was away from.
RoomsProtocol::InLobby RoomsServer::SeatKeptFor(const RoomsProtocol::Hello& user) {
  const std::string& userId = user.userId;
  for (const auto& room : _rooms) {
    if (room->version() != std::string_view(user.version) || !room->FindMember(userId)) {
      continue;
    }
    if (Bytes note = room->_logic->ReturnNote(userId); !note.empty()) {
      return {.seatKeptIn = room->name(), .returnNote = std::move(note)};
    }
  }
  return {};
}

std::optional<RoomRefusal> RoomsServer::Enter(Peer& peer, const RoomsMessage& request) {
  // A client that asks anew has given up the random join that waited, which goes unanswered.
  peer.randomJoin.reset();
  if (peer.room) {
    return RoomRefusal::IN_A_ROOM;
  }
  if (request.kind == Kind::CREATE) {
    return Create(peer, request.As<RoomsProtocol::Create>());
  }
  return request.kind == Kind::JOIN ? Join(peer, request.As<RoomsProtocol::Join>())
                                    : JoinRandom(peer, request.As<RoomsProtocol::JoinRandom>());
}

std::optional<RoomRefusal> RoomsServer::Create(Peer& peer, const RoomsProtocol::Create& request) {
  RoomOptions options = *request.options;
  const auto isKeptTime = [](std::int32_t ms) { return ms >= 0 && ms <= kMaxKeptMs; };
  std::size_t bytes = request.room.size();
  for (const Ref<RoomProperty>& property : options.properties.items()) {
    bytes += kPropertyCost + (property ? property->key.size() + property->value.size() : 0);
  }
  if (request.room.empty() || bytes > kLargestRoom || options.seats < 1 ||
      !isKeptTime(options.seatKeptMs) || !isKeptTime(options.roomKeptMs)) {
    return RoomRefusal::BAD_OPTIONS;
  }
  // A room that ended while nobody is present would take the seats of those who are away with it.
  options.roomKeptMs = std::max(options.roomKeptMs, options.seatKeptMs);
  if (FindRoom(peer, request.room)) {
    return RoomRefusal::NAME_TAKEN;
  }
  _rooms.push_back(
      std::make_unique<Room>(request.room, peer.user->version, std::move(options), _factory));
  _rooms.back()->_setUpBy = _clock.UtcNow() + kSetUpWait;
  Seat(peer, *_rooms.back(), true);
  return std::nullopt;
}

// A room that the connection may not join, or one tried too soon after others, is as good as none.
// Only a rejoin to the user's own seat is not counted. Once its player, or the shared count that
// its misses also go to, has missed too often, even a room that exists is as good as none, so that
// a guesser learns nothing from its further tries.
std::optional<RoomRefusal> RoomsServer::Join(Peer& peer, const RoomsProtocol::Join& request) {
  Room* room = FindRoom(peer, request.room);
  const std::string& userId = peer.user->userId;
  if (room && room->FindMember(userId)) {
    return EnterJoined(peer, *room, request.rejoin);
  }
  // Counted for the player, not the connection, so that connecting again starts nothing afresh.
  const DateTime now = _clock.UtcNow();
  const auto hasMissedEnough = [&](const std::string& key) { return !_misses.HasRoom(key, now); };
  if (hasMissedEnough(userId) || !_joinsByName.TryCount(userId, now)) {
    return RoomRefusal::NO_SUCH_ROOM;
  }
  // Asked only for the few joins that a player may try, since it reads the store.
  const std::optional<std::string> shared = _sharedMisses ? _sharedMisses(userId) : std::nullopt;
  if (shared && hasMissedEnough(*shared)) {
    return RoomRefusal::NO_SUCH_ROOM;
  }
  if (!room || (_mayJoin && !_mayJoin(userId, room->name(), room->creator()))) {
    _misses.Count(userId, now);
    if (shared) {
      _misses.Count(*shared, now);
    }
    return RoomRefusal::NO_SUCH_ROOM;
  }
  return EnterJoined(peer, *room, request.rejoin);
}

std::optional<RoomRefusal> RoomsServer::EnterJoined(Peer& peer, Room& room, bool rejoin) {
  const auto refusal = room.RefusalFor(peer.user->userId, rejoin);
  if (!refusal) {
    Seat(peer, room, false);
  }
  return refusal;
}

std::optional<RoomRefusal> RoomsServer::JoinRandom(Peer& peer,
                                                   const RoomsProtocol::JoinRandom& request) {
  const LobbyFilter filter(request.filter);
  const DateTime now = _clock.UtcNow();
  if (SeatRandomly(peer, filter)) {
    return std::nullopt;
  }
  if (MayYetSeatRandomly(peer, filter, now) || AnotherFoundNoneLately(*peer.user, now)) {
    peer.randomJoin = filter;
    peer.randomJoinSince = now;
    peer.randomJoinAsked = now;
    return std::nullopt;
  }
  _randomMisses[{std::string(peer.user->version), std::string(peer.user->userId)}] = now;
  return RoomRefusal::NO_MATCH;
}

bool RoomsServer::AnotherFoundNoneLately(const RoomsProtocol::Hello& user, DateTime now) const {
  return std::ranges::any_of(_randomMisses, [&](const auto& miss) {
    const auto& [version, userId] = miss.first;
    return version == std::string_view(user.version) && userId != std::string_view(user.userId) &&
           now >= miss.second && now - miss.second < kSetUpWait;
  });
}

bool RoomsServer::SeatRandomly(Peer& peer, const LobbyFilter& filter) {
  for (const auto& room : _rooms) {
    if (room->version() == peer.user->version && room->SuitsRandomJoin(peer.user->userId, filter)) {
      Seat(peer, *room, false);
      return true;
    }
  }
  return false;
}

bool RoomsServer::MayYetSeatRandomly(const Peer& peer, const LobbyFilter& filter,
                                     DateTime now) const {
  return std::ranges::any_of(_rooms, [&](const auto& room) {
    return room->version() == peer.user->version &&
           room->MaySuitRandomJoin(peer.user->userId, filter, now);
  });
}

// Answered once a room that it waits for is set up and suits it, or once none may any more.
void RoomsServer::GoOnWithRandomJoin(Peer& peer, DateTime now) {
  if (!peer.randomJoin || peer.link.isClosed()) {
    peer.randomJoin.reset();
    return;
  }
  const LobbyFilter filter = *std::exchange(peer.randomJoin, std::nullopt);
  if (SeatRandomly(peer, filter)) {
    return;
  }
  if (now >= peer.randomJoinSince && now - peer.randomJoinSince < kSetUpWait &&
      (MayYetSeatRandomly(peer, filter, now) ||
       AnotherFoundNoneLately(*peer.user, peer.randomJoinSince))) {
    peer.randomJoin = filter;
    return;
  }
  if (now >= peer.randomJoinAsked && now - peer.randomJoinAsked < kLongestRandomWait &&
      AnotherFoundNoneLately(*peer.user, now)) {
    peer.randomJoin = filter;
    peer.randomJoinSince = now;
    return;
  }
  _randomMisses[{std::string(peer.user->version), std::string(peer.user->userId)}] = now;
  peer.link.Queue(RoomsProtocol::Refused{Kind::JOIN_RANDOM, RoomRefusal::NO_MATCH});
}

std::vector<KeptRoom> RoomsServer::Keep() const {
  std::vector<KeptRoom> kept;
  for (const auto& room : _rooms) {
    if (std::optional<KeptRoom> one = room->Keep()) {
      kept.push_back(std::move(*one));
    }
  }
  return kept;
}

void RoomsServer::TellNotKept(const std::vector<std::string>& rooms, const std::string& folder) {
  for (const auto& peer : _peers) {
    if (peer->room && std::ranges::find(rooms, peer->room->name()) != rooms.end()) {
      peer->link.Queue(RoomsProtocol::NotKept{.folder = folder});
    }
  }
}

void RoomsServer::TellKept(const std::vector<std::string>& rooms) {
  for (const auto& peer : _peers) {
    if (peer->room && std::ranges::find(rooms, peer->room->name()) != rooms.end()) {
      peer->link.Queue(RoomsProtocol::Kept{});
    }
  }
}

void RoomsServer::Restore(const KeptRoom& kept, const RoomLogicFactory& factory) {
  _rooms.push_back(std::make_unique<Room>(kept, _clock.UtcNow(), factory));
}

// A player who takes a seat somewhere has left whatever other room it was away from. Its random
// join that found none keeps nobody waiting any more: the room that it was to make has come, and
// holds those whom it may suit while it is set up, or the player sits elsewhere.
void RoomsServer::Seat(Peer& peer, Room& room, bool created) {
  for (const auto& other : _rooms) {
    if (other.get() != &room) {
      other->MarkElsewhere(peer.user->userId);
    }
  }
  _randomMisses.erase({std::string(peer.user->version), std::string(peer.user->userId)});
  peer.room = &room;
  peer.link.Queue(RoomsProtocol::Joined{room.name(), created});
  Log::Debug("{} enters the room {}", peer.user->nickname.c_str(), room.name());
  room.Admit(peer.user->userId, peer.link);
}

void RoomsServer::Unseat(Peer& peer, AwayReason reason) {
  if (Room* room = std::exchange(peer.room, nullptr)) {
    room->MarkAway(peer.user->userId, reason, _clock.UtcNow());
  }
}

Room* RoomsServer::FindRoom(const Peer& peer, const std::string& name) {
  const auto found = std::ranges::find_if(_rooms, [&](const auto& room) {
    return room->name() == name && room->version() == peer.user->version;
  });
  return found == _rooms.end() ? nullptr : found->get();
}

}  // namespace qx::local
