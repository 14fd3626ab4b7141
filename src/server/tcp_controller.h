// The push channel, on which the server tells the client its time and what to refresh. It is polled
// every frame and reconnects by itself. `push_packets.h` has what the client does on each packet.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/time/date_time.h"

namespace qx {

enum class AddressFamily;
class NetworkContext;
struct Contexts;
struct Frame;

class TcpController : public Behaviour {
 public:
  enum class State { CONNECTION_FAILED, DISCONNECTED, CONNECTED, CONNECTION_IN_PROGRESS };

  static constexpr int VERSION = 6;
  static constexpr int MAX_DATA_SIZE = 102400;

  TcpController();
  ~TcpController() override;

  // The network context's push channel while it is connected, else null.
  static TcpController* Connected(const NetworkContext& network);

  // It connects from the next frame on.
  void Init(Contexts& contexts, const std::string& host, int port);
  bool Inited() const { return _contexts != nullptr; }
  // A channel open to another address is closed, and opens again at this one from the next frame.
  void MoveTo(const std::string& host, int port);
  State ConnectionState() const { return _state; }

  // Disconnects until `ForceConnect`.
  void ForceDisconnect();
  void ForceConnect() { _forceDisconnect = false; }

  // Null for no clan. Without a connection it is dropped: the next one opens by naming the clan.
  void SendClan(const String& clanId);

  // In Unix milliseconds.
  void SetTime(std::int64_t time);
  // The server's clock as a local date: the last time received, advanced by the device's clock.
  DateTime STime() const;
  // The last time received.
  DateTime SyncTime() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override { Disconnect(State::DISCONNECTED); }

 private:
  struct Channel;

  void ConnectWhenDue();
  void InternalConnect(AddressFamily family);
  // After a failed attempt: IPv6 after IPv4, else a failure that waits before the next attempt.
  bool TryOtherAddressFamily();
  void Disconnect(State state);
  void Poll();
  void OnClosed();
  void OnFrame(Frame frame);
  void Send(const std::string& json);
  void HandlePostponed();

  Contexts* _contexts = nullptr;
  std::string _remoteHost;
  int _remotePort = 0;
  State _state = State::DISCONNECTED;
  bool _pause = false;
  bool _forceDisconnect = false;
  float _connectDelay = 0;
  std::unique_ptr<Channel> _channel;
  std::vector<Bytes> _postponed;  // packets that wait for the profile
  // In UTC, so that a change to summer time does not move the server's clock.
  DateTime _serverTime;
  DateTime _localTime;
};

}  // namespace qx
