// Runs every monster's life on every peer: its logic states, its arrival at the end of the path and
// its death.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

class GameEntity;
struct Contexts;

class MonsterLogicSystem : public System {
 public:
  explicit MonsterLogicSystem(Contexts& contexts);

  void Execute() override;
  // Takes back the frame's animation triggers. Neutral monsters keep theirs.
  void Cleanup() override;

 private:
  void UpdateMonsters(Group<GameEntity> monsters);
  void UpdateNeutralMonsters(Group<GameEntity> monsters);

  Contexts& _contexts;
  Group<GameEntity> _playerMonsters;
  Group<GameEntity> _enemyMonsters;
  Group<GameEntity> _neutralMonsters;
};

}  // namespace qx
