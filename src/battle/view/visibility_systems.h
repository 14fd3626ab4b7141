// Gives each entity that becomes visible a view from the pool of its template.
#pragma once

#include "engine/ecs/system.h"

namespace qx {

class GameEntity;
struct Contexts;

class VisibilitySystems : public Feature {
 public:
  explicit VisibilitySystems(Contexts& contexts);

  // Unlinks the entity's view, if it has one, and returns it to its pool.
  static void ReleaseView(GameEntity& entity);
};

}  // namespace qx
