// The entities with a component, by side, without those flagged `Destroyed`.
#pragma once

#include "battle/core/side.h"

namespace qx {

class SideGroups {
 public:
  SideGroups(const Contexts& contexts, ComponentId<GameEntity> component)
      : _player(Find(contexts, component, true)), _enemy(Find(contexts, component, false)) {}

  GameGroup operator[](bool player) const { return player ? _player : _enemy; }

 private:
  static GameGroup Find(const Contexts& contexts, ComponentId<GameEntity> component, bool player) {
    return contexts.game.GetGroup(
        GameMatcher::AllOf(component, Side::Flag(player)).NoneOf(GameMatcher::Destroyed));
  }

  GameGroup _player;
  GameGroup _enemy;
};

}  // namespace qx
