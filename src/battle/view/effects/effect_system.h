// Shows the effects and plays the sounds that the rules asked for in this frame, then ends the
// requests. Both act only during a battle; a lasting effect that the scene cannot show yet waits.
#pragma once

#include "ecs/game/game_context.h"
#include "engine/ecs/system.h"

namespace qx {

class GlobalContext;
class Node;
struct Contexts;

class EffectSystem : public System {
 public:
  explicit EffectSystem(Contexts& contexts);

  void Execute() override;
  void Cleanup() override;

 private:
  void Show(GameEntity& effect, Node& root);
  // Null when the effect has no template or shows too many copies.
  Node* Create(GameEntity& effect, Node& parent) const;

  GlobalContext& _global;
  GameContext& _game;
  GameGroup _effects;
  // Whether this frame's requests could be shown.
  bool _canShow = false;
};

class SoundSystem : public System {
 public:
  explicit SoundSystem(Contexts& contexts);

  void Execute() override;
  void Cleanup() override;

 private:
  GlobalContext& _global;
  GameGroup _sounds;
};

}  // namespace qx
