// Gives each entity that becomes visible a view from the pool of its template.
#pragma once

#include "engine/base/nullable_string.h"
#include "engine/ecs/system.h"

namespace qx {

class GameEntity;
struct LibMonster;
struct Contexts;

class VisibilitySystems : public Feature {
 public:
  explicit VisibilitySystems(Contexts& contexts);

  // Unlinks the entity's view, if it has one, and returns it to its pool.
  static void ReleaseView(GameEntity& entity);
  // The template that a monster's view comes from: its own, or its skin for the boss that is due.
  static String MonsterTemplate(const Contexts& contexts, const LibMonster& monster);
};

}  // namespace qx
