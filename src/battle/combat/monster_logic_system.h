// Runs every monster's life on every peer: its logic states, its arrival at the end of the path and
// its death.
#pragma once

#include <vector>

#include "engine/ecs/group.h"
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
  void UpdateWalker(GameEntity& monster);
  void UpdateNewcomers(bool withEnemies);
  // True when any of them walked.
  bool UpdateNewcomers(Collector& newcomers, Group<GameEntity> side);
  void UpdateNeutralMonsters(Group<GameEntity> monsters);

  Contexts& _contexts;
  Group<GameEntity> _playerMonsters;
  Group<GameEntity> _enemyMonsters;
  Group<GameEntity> _neutralMonsters;
  // The monsters that came onto a side's path since the last look.
  Collector _playerNewcomers;
  Collector _enemyNewcomers;
  std::vector<EntityRef<Entity>> _newcomers;
  // The monsters that walked off the end of their path in this step.
  std::vector<EntityRef<Entity>> _walkedOff;
};

}  // namespace qx
