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

  // The battle server's id of the current battle.
  String NBattleId;
};

}  // namespace qx
