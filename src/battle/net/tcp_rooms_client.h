// The rooms service as reached over TCP, with the protocol of data/wire/rooms_protocol.h.
#pragma once

#include <memory>
#include <optional>

#include "battle/net/rooms_service.h"
#include "engine/time/date_time.h"

namespace qx {

class Clock;
class RoomsLink;
struct RoomsMessage;

class TcpRoomsClient final : public RoomsService {
 public:
  // A service that says nothing for this long, though it echoes the keep-alive every two seconds,
  // is taken as lost: a server that stands still, stopped or stuck, else kept the battle standing
  // without a word for as long as the service waits on a silent peer.
  static constexpr TimeSpan kServerSilence{8 * kTicksPerSecond};

  explicit TcpRoomsClient(const Clock& clock);
  ~TcpRoomsClient() override;

  void SetListener(RoomsListener* listener) override { _listener = listener; }
  void Poll() override;

  RoomsState state() const override { return _state; }
  const std::string& roomName() const override { return _roomName; }

  void PingRegions(std::vector<RoomsRegion> regions) override;
  void Connect(const RoomsLogin& login) override;
  void Reconnect() override;
  void Disconnect() override;

  void CreateRoom(const std::string& name, const RoomOptions& options) override;
  void JoinRoom(const std::string& name) override;
  void RejoinRoom(const std::string& name) override;
  void JoinRandomRoom(const std::string& filter) override;

  void LeaveRoom() override;
  void QueueEvent(std::uint8_t code, Bytes payload) override;
  void Flush() override;
  bool isHeardLately() const override;

 private:
  class RegionPing;

  void PollRegionPing();
  void PollLink();
  void KeepAlive();
  void Receive(const RoomsMessage& message);
  void ReportRefusal(const RoomsProtocol::Refused& refused);
  void Drop(DisconnectCause cause);
  void ReportDisconnect();

  template <class Record>
  void Request(const Record& record);
  template <class Callback, class... Args>
  void Tell(Callback callback, const Args&... args);

  const Clock& _clock;
  RoomsListener* _listener = nullptr;
  std::unique_ptr<RegionPing> _regionPing;
  std::optional<RoomsLogin> _login;
  // Shared with a running poll, whose listener may replace it.
  std::shared_ptr<RoomsLink> _link;
  RoomsState _state = RoomsState::Disconnected;
  std::optional<DisconnectCause> _unreportedCause;
  std::string _roomName;
  DateTime _lastKeepAlive;
};

}  // namespace qx
