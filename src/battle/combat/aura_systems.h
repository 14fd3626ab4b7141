// The auras of monsters. Every frame each one marks the monsters of its source's side that stand
// within its radius, and unmarks those that have left every radius.
#pragma once

#include <vector>

#include "data/battle/battle_states.h"
#include "engine/ecs/system.h"
#include "engine/math/vector.h"

namespace qx {

class GameEntity;
struct Contexts;

class AuraSystem : public System {
 public:
  void Execute() override;
  // The pass of a frame, whatever the game state. A restored battle marks only the monsters that
  // show the aura, since the master's last pass came before the shots that left some of them.
  void SpreadAll(bool onlyShown = false);

 protected:
  struct Aura {
    float radius = 0;
    float multiplier = 0;
  };

  AuraSystem(Contexts& contexts, ComponentId<GameEntity> source, ComponentId<GameEntity> mark,
             MonsterEffectState shownAs);

  virtual Aura AuraOf(const GameEntity& source) const = 0;
  virtual void Mark(GameEntity& monster, float multiplier) const = 0;
  virtual void Unmark(GameEntity& monster) const = 0;

 private:
  struct Crowd {
    Group<GameEntity> monsters;
    Group<GameEntity> sources;
    Group<GameEntity> marked;
  };
  struct Emitter {
    Vec2 position;
    Aura aura;
  };

  void Spread(const Crowd& crowd, bool onlyShown);
  void Update(GameEntity& monster, bool marked);

  Contexts& _contexts;
  MonsterEffectState _shownAs;
  Crowd _player;
  Crowd _enemy;
  Crowd _neutral;
  std::vector<Emitter> _emitters;
};

// Softens critical hits.
class AuraAntiCritSystem final : public AuraSystem {
 public:
  explicit AuraAntiCritSystem(Contexts& contexts);

 private:
  Aura AuraOf(const GameEntity& source) const override;
  void Mark(GameEntity& monster, float multiplier) const override;
  void Unmark(GameEntity& monster) const override;
};

class AuraInstakillImmunitySystem final : public AuraSystem {
 public:
  explicit AuraInstakillImmunitySystem(Contexts& contexts);

 private:
  Aura AuraOf(const GameEntity& source) const override;
  void Mark(GameEntity& monster, float multiplier) const override;
  void Unmark(GameEntity& monster) const override;
};

class AuraSpeedupSystem final : public AuraSystem {
 public:
  explicit AuraSpeedupSystem(Contexts& contexts);

 private:
  Aura AuraOf(const GameEntity& source) const override;
  void Mark(GameEntity& monster, float multiplier) const override;
  void Unmark(GameEntity& monster) const override;
};

}  // namespace qx
