/*
 * Keeps a single framed TCP connection to the server and hands the frame bodies it receives to the
 * packet handlers. An update first dispatches what waited for the profile, then either polls the
 * open channel or counts down to the next attempt. `_channel` exists exactly while the state is
 * connecting or connected, so its absence is what makes an update connect again. Handling a frame
 * can destroy the channel, so code that runs after a dispatch has to look at it again.
 */
#include "server/tcp_controller.h"

#include "data/push/tcp_packet.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/net/framing.h"
#include "engine/net/tcp.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "engine/time/clock.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/push_packets.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

// Set only when IPv6 has failed as well. A connection that stood and was lost is tried again on
// the next update.
constexpr float kDelayAfterFailure = 1;

}  // namespace

// Connection and reader live and die together, so half a frame from an old connection can't be
// joined to the bytes of a new one.
struct TcpController::Channel {
  Channel(const std::string& host, int port, AddressFamily family)
      : addrVersion(family), connection(host, port, family) {}

  AddressFamily addrVersion;
  TcpConnection connection;
  FrameReader reader{MAX_DATA_SIZE};
};

QX_BEHAVIOUR(TcpController);

TcpController::TcpController() = default;
TcpController::~TcpController() = default;

void TcpController::OnCreate() {
  // Until the first `SetTime` both are equal, so `STime` simply follows the device's clock.
  _serverTime = _localTime = stage().Get<Clock>().UtcNow();
}

TcpController* TcpController::Connected(const NetworkContext& network) {
  TcpController* channel =
      network.hasTcpController() ? network.tcpController().value.get() : nullptr;
  return channel && channel->ConnectionState() == State::CONNECTED ? channel : nullptr;
}

void TcpController::Init(Contexts& contexts, const std::string& host, int port) {
  _contexts = &contexts;
  _remoteHost = host;
  _remotePort = port;
  contexts.network.ReplaceTcpController(this);
}

void TcpController::MoveTo(const std::string& host, int port) {
  if (host == _remoteHost && port == _remotePort) {
    return;
  }
  _remoteHost = host;
  _remotePort = port;
  // A wait left over from a failure at the old address must not hold up the new one.
  _connectDelay = 0;
  Disconnect(State::DISCONNECTED);
}

void TcpController::OnUpdate() {
  if (!Inited() || _pause || _forceDisconnect) {
    return;
  }
  HandlePostponed();
  _channel ? Poll() : ConnectWhenDue();
}

void TcpController::OnAppPause(bool paused) {
  _pause = paused;
  if (paused) {
    Disconnect(State::DISCONNECTED);
  }
}

void TcpController::ForceDisconnect() {
  _forceDisconnect = true;
  // The next profile may be another account's.
  _postponed.clear();
  Disconnect(State::DISCONNECTED);
}

void TcpController::ConnectWhenDue() {
  // With a delay of 1 and updates of 0.25, the fourth one brings it to 0 and connects.
  _connectDelay -= stage().deltaTime();
  if (_connectDelay <= 0) {
    InternalConnect(AddressFamily::IPv4);
  }
}

void TcpController::InternalConnect(AddressFamily family) {
  Log::Info("Connecting to {}:{}:{}", _remoteHost, _remotePort,
            family == AddressFamily::IPv4 ? "IPV4" : "IPV6");
  _channel = std::make_unique<Channel>(_remoteHost, _remotePort, family);
  _state = State::CONNECTION_IN_PROGRESS;

  // Queued while it connects, so that nothing can go out before it. The session proves the claim
  // of the user id.
  const RestController& rest = RestOf(*_contexts);
  const ProfileContext& profile = _contexts->profile;
  Send(Json::Write(TcpInit{
      .userId = rest.UserId,
      .clanId = profile.hasClanCurrent() ? profile.clanCurrent().clanId : String(),
      .offset = rest.Offset,
      .version = VERSION,
      .session = rest.Session,
  }));
}

void TcpController::Disconnect(State state) {
  // Destroys the connection and its reader, so callers must not touch the old channel afterwards.
  _channel.reset();
  _state = state;
  if (state == State::CONNECTION_FAILED) {
    _connectDelay = kDelayAfterFailure;
  }
}

void TcpController::Poll() {
  const Bytes received = _channel->connection.Poll();
  // Received bytes count as proof too: a connection that delivers and closes within one poll was
  // established, so `OnClosed` does not go on to IPv6.
  if (_state != State::CONNECTED && (_channel->connection.isConnected() || !received.empty())) {
    _state = State::CONNECTED;
    Log::Info("Connection successfully established.");
  }
  _channel->reader.Append(received);
  // Any frame may end the connection.
  while (std::optional<Frame> frame = _channel ? _channel->reader.Next() : std::nullopt) {
    OnFrame(std::move(*frame));
  }
  // Checked after the frames, so that those which came together with the close are still handled.
  if (_channel && _channel->connection.isClosed()) {
    OnClosed();
  }
}

void TcpController::OnClosed() {
  if (_state == State::CONNECTED) {
    Disconnect(State::DISCONNECTED);
  } else {
    // Copied first, since the next call destroys the channel that holds it.
    const std::string error = _channel->connection.error();
    if (!TryOtherAddressFamily()) {
      Log::Info("Connection failed with {}", error);
    }
  }
}

bool TcpController::TryOtherAddressFamily() {
  if (_channel->addrVersion == AddressFamily::IPv6) {
    Disconnect(State::CONNECTION_FAILED);
    return false;
  }
  InternalConnect(AddressFamily::IPv6);
  return true;
}

void TcpController::OnFrame(Frame frame) {
  if (frame.kind == Frame::Kind::Empty) {
    Log::Warning("A push frame came with an empty body");
  } else if (frame.kind == Frame::Kind::TooLarge) {
    Log::Warning("A push frame of {} bytes is too large", frame.length);
    Disconnect(State::DISCONNECTED);
  } else if (!ProfileExtension::IsLoaded(_contexts->profile) &&
             PushPackets::NeedsProfile(frame.body)) {
    // These outlast a reconnect; only `ForceDisconnect` drops them.
    _postponed.push_back(std::move(frame.body));
  } else {
    PushPackets::Dispatch(*_contexts, frame.body);
  }
}

void TcpController::HandlePostponed() {
  if (!_postponed.empty() && ProfileExtension::IsLoaded(_contexts->profile)) {
    // The member is emptied before the loop, so a handler that clears or refills it can't disturb
    // the iteration.
    for (const Bytes& body : std::exchange(_postponed, {})) {
      PushPackets::Dispatch(*_contexts, body);
    }
  }
}

void TcpController::SendClan(const String& clanId) {
  Send(Json::Write(TcpClan{.clanId = clanId}));
}

void TcpController::Send(const std::string& json) {
  if (_channel) {
    _channel->connection.Send(WriteFrame(json));
  }
}

void TcpController::SetTime(std::int64_t time) {
  _serverTime = DateTime::FromUnixMilliseconds(time);
  _localTime = stage().Get<Clock>().UtcNow();
}

DateTime TcpController::STime() const {
  const Clock& clock = stage().Get<Clock>();
  // If 12:00:00 was received when the device showed 11:58:00, then at 11:58:30 this gives 12:00:30
  // before the conversion to local. A constant error of the device's clock cancels out.
  return clock.ToLocal(_serverTime + (clock.UtcNow() - _localTime));
}

DateTime TcpController::SyncTime() const {
  return stage().Get<Clock>().ToLocal(_serverTime);
}

}  // namespace qx
