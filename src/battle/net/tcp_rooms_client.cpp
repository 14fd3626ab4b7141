/*
 * Keeps one link to the rooms service, sends requests over it, and turns what arrives into
 * listener calls during Poll. The end of a connection takes two steps: Drop records the cause and
 * clears the link and room, and ReportDisconnect tells the listener later, from Poll. Region pings
 * use links of their own, so they run with or without a connection. A listener may call back into
 * the client, so code that continues after a callback has to check again what still holds.
 */
#include "battle/net/tcp_rooms_client.h"

#include "data/wire/rooms_link.h"
#include "engine/base/log.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

using namespace RoomsProtocol;

constexpr TimeSpan kKeepAliveInterval{2 * kTicksPerSecond};
// The keep-alive's echo, with some time for its way.
constexpr TimeSpan kHeardWithin{3 * kTicksPerSecond};
constexpr TimeSpan kRegionTimeout{3 * kTicksPerSecond};

// A port is split off only when there are exactly two parts and the second parses as a number.
// Otherwise the whole text is dialled as the host with the default port, so an address with
// several colons stays intact.
std::unique_ptr<RoomsLink> Dial(const std::string& host, const Clock& clock) {
  const std::vector<std::string> parts = Text::Split(host, ':');
  const std::optional<int> port = parts.size() == 2 ? Text::ParseInt(parts[1]) : std::nullopt;
  return std::make_unique<RoomsLink>(
      std::make_unique<TcpConnection>(port ? parts[0] : host, port.value_or(kDefaultRoomsPort)),
      clock);
}

std::string Explain(RoomRefusal reason) {
  switch (reason) {
    case RoomRefusal::NO_MATCH:
      return "No room matches.";
    case RoomRefusal::NO_SUCH_ROOM:
      return "There is no such room.";
    case RoomRefusal::NAME_TAKEN:
      return "A room with this name already exists.";
    case RoomRefusal::CLOSED:
      return "The room is closed.";
    case RoomRefusal::FULL:
      return "The room is full.";
    case RoomRefusal::NO_SEAT:
      return "You have no seat in this room.";
    case RoomRefusal::IN_A_ROOM:
      return "You are already in a room.";
    case RoomRefusal::BAD_OPTIONS:
      return "Such a room cannot be created.";
    case RoomRefusal::NOT_SIGNED_IN:
      return "You are not signed in.";
    case RoomRefusal::STILL_CONNECTED:
      return "Your earlier connection is still in the room.";
  }
  return "The request was refused.";
}

}  // namespace

// Pings all regions at once, each over a connection of its own.
class TcpRoomsClient::RegionPing {
 public:
  RegionPing(std::vector<RoomsRegion> regions, const Clock& clock)
      : _regions(std::move(regions)), _clock(clock), _start(clock.UtcNow()) {
    for (RoomsRegion& region : _regions) {
      // The time-out is set in advance, so a region whose link fails or stays silent needs no
      // further handling.
      region.pingMs = kRegionTimeout.totalMilliseconds();
      _links.push_back(Dial(region.host, clock));
      _links.back()->Send(Ping{});
    }
  }

  // True once every region has answered or failed.
  bool Poll() {
    // UTC time can step back when the system clock is set, and a negative duration must not become
    // a ping.
    const TimeSpan passed = std::max(_clock.UtcNow() - _start, TimeSpan());
    for (std::size_t i = 0; i < _links.size(); ++i) {
      // Any message counts as the answer. One first seen after 3500 ms is entered as 2999, still
      // below the 3000 of a silent region.
      if (!_links[i]->Poll().empty()) {
        // However late we look, an answer beats none.
        _regions[i].pingMs = std::min<double>(passed.totalMilliseconds(), _regions[i].pingMs - 1);
        _links[i]->Close();
      }
    }
    return passed >= kRegionTimeout ||
           std::ranges::all_of(_links, [](const auto& link) { return link->isClosed(); });
  }

  const std::vector<RoomsRegion>& regions() const { return _regions; }

 private:
  std::vector<RoomsRegion> _regions;
  std::vector<std::unique_ptr<RoomsLink>> _links;
  const Clock& _clock;
  DateTime _start;
};

TcpRoomsClient::TcpRoomsClient(const Clock& clock) : _clock(clock) {}

TcpRoomsClient::~TcpRoomsClient() = default;

template <class Record>
void TcpRoomsClient::Request(const Record& record) {
  // Outside Connected the record is dropped, not kept for later. That is why Connect sends its
  // Hello straight to the link.
  if (_state == RoomsState::Connected) {
    _link->Send(record);
  }
}

template <class Callback, class... Args>
void TcpRoomsClient::Tell(Callback callback, const Args&... args) {
  if (_listener) {
    Guarded(typeid(*_listener), [&] { (_listener->*callback)(args...); });
  }
}

void TcpRoomsClient::PingRegions(std::vector<RoomsRegion> regions) {
  // A round still running is discarded, and its result is never told.
  _regionPing = std::make_unique<RegionPing>(std::move(regions), _clock);
}

void TcpRoomsClient::Connect(const RoomsLogin& login) {
  _login = login;
  // Replacing the link without Drop leaves no cause behind, so the old connection ends unreported.
  // A cause recorded earlier stays, and the next Poll tells it first.
  _link = Dial(login.host, _clock);
  _link->SetMaxSilence(kServerSilence);
  _link->Send(Hello{login.userId, login.nickname, login.version, login.session});
  _state = RoomsState::Connecting;
  _roomName.clear();
}

void TcpRoomsClient::Reconnect() {
  Check(_login.has_value(), "Cannot reconnect to the rooms service before the first connect");
  // A link exists both while connecting and while connected, so this one test covers both.
  if (!_link) {
    Connect(*_login);
  }
}

void TcpRoomsClient::Disconnect() {
  if (_link) {
    // Queued events must go out before Drop lets go of the link.
    _link->Flush();
    Drop(DisconnectCause::ByClient);
  }
}

void TcpRoomsClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  Request(Create{name, Share(options)});
}

void TcpRoomsClient::JoinRoom(const std::string& name) {
  Request(Join{.room = name});
}

void TcpRoomsClient::RejoinRoom(const std::string& name) {
  Request(Join{.room = name, .rejoin = true});
}

void TcpRoomsClient::JoinRandomRoom(const std::string& filter) {
  Request(JoinRandom{filter});
}

void TcpRoomsClient::LeaveRoom() {
  if (isInRoom()) {
    // Cleared without waiting for the service, so that isInRoom is false at once and Receive
    // ignores the room's late messages.
    _roomName.clear();
    Request(Leave{});
  }
}

void TcpRoomsClient::QueueEvent(std::uint8_t code, Bytes payload) {
  if (isInRoom()) {
    // A room name implies a link, since Connect and Drop both clear the name. The event waits here
    // until a flush or another request.
    _link->Queue(Event{code, std::move(payload)});
  }
}

void TcpRoomsClient::Flush() {
  if (_link) {
    _link->Flush();
  }
}

void TcpRoomsClient::Poll() {
  PollRegionPing();
  // The end of one connection is told before anything of the next.
  if (_link && !_unreportedCause) {
    PollLink();
  }
  ReportDisconnect();
}

void TcpRoomsClient::PollRegionPing() {
  if (_regionPing && _regionPing->Poll()) {
    // Moved out before the callback, so that a listener calling PingRegions from there does not
    // destroy the list it is reading.
    const auto finished = std::move(_regionPing);
    Tell(&RoomsListener::OnPingResult, finished->regions());
  }
}

void TcpRoomsClient::PollLink() {
  // This copy keeps the link alive while its messages are handled, even if a callback drops or
  // replaces `_link`.
  const std::shared_ptr<RoomsLink> link = _link;
  for (const RoomsMessage& message : link->Poll()) {
    try {
      Receive(message);
    } catch (const Error& error) {
      Log::Warning("Bad message from the rooms service: {}", error.what());
      Drop(DisconnectCause::BadMessage);
    }
    // The remaining messages belong to a connection that is over, and the checks below must not
    // drop its successor.
    if (_link != link) {
      return;
    }
  }
  // Tested only after the messages, so that whatever arrived before the link closed is still told.
  if (!link->isClosed()) {
    KeepAlive();
  } else if (link->hasTimedOut()) {
    Drop(DisconnectCause::TimedOut);
  } else {
    Drop(_state == RoomsState::Connecting ? DisconnectCause::Unreachable : DisconnectCause::Lost);
  }
}

bool TcpRoomsClient::isHeardLately() const {
  return _link && !_link->isClosed() && _link->silence() < kHeardWithin;
}

void TcpRoomsClient::KeepAlive() {
  const DateTime now = _clock.UtcNow();
  // The first test covers a clock that was set back: without it, no ping would go out until the
  // clock had caught up.
  if (now < _lastKeepAlive || now >= _lastKeepAlive + kKeepAliveInterval) {
    _lastKeepAlive = now;
    Request(Ping{});
  }
}

// What a room still says after we have left it is dropped.
void TcpRoomsClient::Receive(const RoomsMessage& message) {
  switch (message.kind) {
    case Kind::PING:
      return;
    case Kind::IN_LOBBY: {
      // Set before the callbacks, so that a request made from inside them passes the test in
      // Request.
      _state = RoomsState::Connected;
      if (const auto lobby = message.As<InLobby>(); !lobby.seatKeptIn.empty()) {
        Tell(&RoomsListener::OnSeatKept, std::string(lobby.seatKeptIn),
             ByteView(lobby.returnNote.items()));
      }
      return Tell(&RoomsListener::OnConnectedToMaster);
    }
    case Kind::JOINED: {
      const auto joined = message.As<Joined>();
      _roomName = joined.room;
      if (joined.created) {
        Tell(&RoomsListener::OnCreatedRoom);
      }
      // The listener may have left or disconnected in OnCreatedRoom, so membership is tested
      // again.
      if (isInRoom()) {
        Tell(&RoomsListener::OnJoinedRoom);
      }
      return;
    }
    case Kind::REFUSED: {
      const auto refused = message.As<Refused>();
      // The service hangs up after it: the session is not, or no longer, the user's.
      return refused.request == Kind::HELLO ? Drop(DisconnectCause::TicketExpired)
                                            : ReportRefusal(refused);
    }
    case Kind::MEMBER_ENTERED:
      if (isInRoom()) {
        Tell(&RoomsListener::OnPlayerEnteredRoom, message.As<MemberEntered>().userId);
      }
      return;
    case Kind::EVENT:
      if (isInRoom()) {
        const auto event = message.As<Event>();
        Tell(&RoomsListener::OnEvent, event.code, event.payload.items());
      }
      return;
    case Kind::PROBLEM:
      return Tell(&RoomsListener::OnErrorInfo, message.As<Problem>().text);
    case Kind::NOT_KEPT:
      return Tell(&RoomsListener::OnRoomNotKept, message.As<NotKept>().folder);
    case Kind::KEPT:
      return Tell(&RoomsListener::OnRoomKept);
    default:
      // PollLink catches this and ends the connection with BadMessage.
      Fail("unexpected kind {}", static_cast<int>(message.kind));
  }
}

void TcpRoomsClient::ReportRefusal(const Refused& refused) {
  // A rejoin is sent as a Join too, so its refusal arrives at OnJoinRoomFailed.
  const auto callback = refused.request == Kind::CREATE ? &RoomsListener::OnCreateRoomFailed
                        : refused.request == Kind::JOIN ? &RoomsListener::OnJoinRoomFailed
                                                        : &RoomsListener::OnJoinRandomFailed;
  Tell(callback, refused.reason, Explain(refused.reason));
}

void TcpRoomsClient::Drop(DisconnectCause cause) {
  _link.reset();
  _roomName.clear();
  _state = RoomsState::Disconnecting;
  _unreportedCause = cause;
}

void TcpRoomsClient::ReportDisconnect() {
  // The cause is cleared before the callback, so a Disconnect made from there on a new link is
  // reported by a later Poll.
  if (const auto cause = std::exchange(_unreportedCause, std::nullopt)) {
    // A link here means that Connect was called after the drop. The state then belongs to the new
    // attempt and must stay Connecting.
    if (!_link) {
      _state = RoomsState::Disconnected;
    }
    Tell(&RoomsListener::OnDisconnected, *cause);
  }
}

}  // namespace qx
