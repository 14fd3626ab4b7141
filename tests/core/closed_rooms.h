// A rooms service that lets a client connect and refuses it every room, so that a new player's
// start-up ends before the first battle. With `keepsRooms`, a rejoin finds its room, as a server
// that outlived the game would keep it; with `admitsJoins`, a join by name finds its room.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "battle/net/rooms_service.h"

namespace qx {

class ClosedRooms : public RoomsService {
 public:
  void SetListener(RoomsListener* listener) override {
    _listener = listener;
    _state = RoomsState::Disconnected;
    _answers.clear();
  }
  void Poll() override {
    for (const auto& answer : std::exchange(_answers, {})) {
      answer();
    }
  }

  RoomsState state() const override { return _state; }
  const std::string& roomName() const override { return _room; }

  void PingRegions(std::vector<RoomsRegion> regions) override {
    for (std::size_t i = 0; i < regions.size() && i < pingsMs.size(); ++i) {
      regions[i].pingMs = pingsMs[i];
    }
    _answers.push_back([this, regions] { _listener->OnPingResult(regions); });
  }
  void Connect(const RoomsLogin&) override { Reconnect(); }
  void Reconnect() override {
    ++attempts;
    _state = RoomsState::Connecting;
    if (!answers) {
      return;
    }
    _answers.push_back([this] {
      _state = reachable ? RoomsState::Connected : RoomsState::Disconnected;
      reachable ? _listener->OnConnectedToMaster()
                : _listener->OnDisconnected(DisconnectCause::Unreachable);
    });
  }
  // The connection is lost, with whatever room it was in: the server stopped.
  void Drop() {
    _state = RoomsState::Disconnected;
    _room.clear();
    _answers = {[this] { _listener->OnDisconnected(DisconnectCause::Lost); }};
  }
  void Disconnect() override {
    if (_state == RoomsState::Disconnected) {
      return;
    }
    _state = RoomsState::Disconnecting;
    _answers = {[this] {
      _state = RoomsState::Disconnected;
      _listener->OnDisconnected(DisconnectCause::ByClient);
    }};
  }

  void CreateRoom(const std::string&, const RoomOptions&) override {
    ++creates;
    if (!createRefusal) {
      Refuse();
      return;
    }
    _answers.push_back([this] { _listener->OnCreateRoomFailed(*createRefusal, "Refused"); });
  }
  void JoinRoom(const std::string& name) override {
    if (!admitsJoins) {
      Refuse();
      return;
    }
    _answers.push_back([this, name] {
      _room = name;
      _listener->OnJoinedRoom();
    });
  }
  void RejoinRoom(const std::string& name) override {
    if (!keepsRooms) {
      Refuse();
      return;
    }
    _answers.push_back([this, name] {
      _room = name;
      _listener->OnJoinedRoom();
    });
  }
  // With `createRefusal`, a search finds nothing and goes on to make a room of its own.
  void JoinRandomRoom(const std::string&) override {
    if (!createRefusal) {
      Refuse();
      return;
    }
    _answers.push_back(
        [this] { _listener->OnJoinRandomFailed(RoomRefusal::NO_MATCH, "No match"); });
  }

  // Back in the lobby, as the service reports it.
  void LeaveRoom() override {
    ++leaves;
    _room.clear();
    _answers.push_back([this] { _listener->OnConnectedToMaster(); });
  }
  void QueueEvent(std::uint8_t code, Bytes payload) override {
    _queued.emplace_back(code, std::move(payload));
  }
  void Flush() override {
    for (auto& event : std::exchange(_queued, {})) {
      flushed.push_back(std::move(event));
    }
  }

  bool reachable = true;
  // Unset, a try to connect is never answered, as by a server that stands still.
  bool answers = true;
  bool keepsRooms = false;
  // A room joined by its name is let into, and waits there for nobody.
  bool admitsJoins = false;
  // A room to be made is refused for this, as the service refuses it.
  std::optional<RoomRefusal> createRefusal;
  int attempts = 0;
  int creates = 0;
  int leaves = 0;
  // The pings of the regions, in the server list's order; 0 for those without one.
  std::vector<int> pingsMs;
  // The events that the client has sent, by their codes.
  std::vector<std::pair<std::uint8_t, Bytes>> flushed;

 private:
  void Refuse() {
    _answers.push_back([this] { _listener->OnJoinRoomFailed(RoomRefusal::CLOSED, "Closed"); });
  }

  RoomsListener* _listener = nullptr;
  RoomsState _state = RoomsState::Disconnected;
  std::vector<std::function<void()>> _answers;
  std::vector<std::pair<std::uint8_t, Bytes>> _queued;
  std::string _room;
};

}  // namespace qx
