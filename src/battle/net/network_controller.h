// The client of the rooms service, through which every battle is played.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;
struct PlayerInfo;

class NetworkController : public Behaviour {
 public:
  void Init(Contexts& contexts);
  // PENDING: these three
  void MarkConnectable() {}
  Routine Connect(Action /*onConnected*/) { co_return; }
  void StartBotBattle(int /*battleId*/, const Ref<PlayerInfo>& /*info*/, bool /*mirror*/) {}

  String NBattleId;  // the server's id of the running battle
};

}  // namespace qx
