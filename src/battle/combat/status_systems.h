// The systems that let the monsters' timed states tick or run out. Only the master deals damage
// over time; a client gets it from the server's events.
#pragma once

#include <array>

#include "engine/ecs/system.h"

namespace qx {

class GameEntity;
struct Contexts;

class PoisonSystem : public System {
 public:
  explicit PoisonSystem(Contexts& contexts);
  void Execute() override;

 private:
  void UpdatePoisons();

  Contexts& _contexts;
  Group<GameEntity> _poisoned;
};

class StunSystem : public System {
 public:
  explicit StunSystem(Contexts& contexts);
  void Execute() override;

 private:
  void UpdatePoisons();

  Contexts& _contexts;
  std::array<Group<GameEntity>, 2> _stunnedBySide;
};

class SleepSystem : public System {
 public:
  explicit SleepSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  std::array<Group<GameEntity>, 2> _sleepingBySide;
};

// Also keeps each spotlight tower in play facing what its light follows.
class BurningSystem : public System {
 public:
  explicit BurningSystem(Contexts& contexts);
  void Execute() override;

 private:
  void AimSpotlight(GameEntity& tower);
  void Burn(Group<GameEntity> monsters, bool player);

  Contexts& _contexts;
  Group<GameEntity> _towers;
  std::array<Group<GameEntity>, 2> _burningBySide;
  // The master's, for both sides.
  float _burnTimer = 0;
};

// The master's: ends the monsters that have a limited life.
class MonsterDelayedDestroySystem : public System {
 public:
  explicit MonsterDelayedDestroySystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  Group<GameEntity> _monsters;
};

}  // namespace qx
