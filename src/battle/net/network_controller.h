// The client of the rooms service, through which every battle is played.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;
struct PlayerInfo;

class NetworkController : public Behaviour {
 public:
  void Init(Contexts& contexts);
  // PENDING: these four
  void MarkConnectable() {}
  Routine Connect(Action /*onConnected*/) { co_return; }
  void StartBotBattle(int /*battleId*/, const Ref<PlayerInfo>& /*info*/, bool /*mirror*/) {}
  void LeaveRoom(bool /*stopSearch*/) {}

  String NBattleId;  // the server's id of the running battle

  // PENDING: these three, which keep the connection down and let it come back
  void ForceDisconnect() {}
  void ForceConnect(bool /*reconnect*/) {}
  Routine ForceConnectWait() { co_return; }

  // The account has signed in elsewhere: ends both connections, and leaves only quitting.
  void WrongSession(std::string_view text);
  bool isSessionLost() const { return _sessionLost; }

  String Region;  // PENDING: that of the connection

 private:
  bool _sessionLost = false;
};

}  // namespace qx
