// What keeps a client's battle going, from its loaded scene to the way back to the menu.
#pragma once

#include "ecs/contexts.h"
#include "engine/ecs/system.h"

namespace qx {

// Finishes the set-up and tells the server so; at the end, leaves behind the loading screen.
class BattleSystem : public System {
 public:
  explicit BattleSystem(Contexts& contexts) : _contexts(contexts) {}

  void Execute() override;

 private:
  void UpdateStart();
  void UpdateEnd();
  void UpdateDisconnect();
  // Asks for the loading screen. True once it covers the battle.
  bool CoverBattle();
  void ToMainMenu();

  Contexts& _contexts;
};

// Hands the time that the server has reported to the rules, frame by frame.
class TimeSystem : public System {
 public:
  explicit TimeSystem(Contexts& contexts) : _contexts(contexts) {}

  void Initialize() override;
  void Execute() override;

 private:
  Contexts& _contexts;
};

}  // namespace qx
