#include "battle/core/board_pieces.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/core/rules.h"
#include "battle/core/towers.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "ecs/contexts.h"

namespace qx::BoardPieces {
namespace {

bool IsAlive(const GameEntity* entity) {
  return entity && !entity->hasDeath() && !entity->isDestroyed();
}

// A shot at what is dying, or one whose tower is gone, only lands: a snapshot leaves it out.
bool IsSpent(const Contexts& contexts, const GameEntity& bullet) {
  const bool targetIsGone =
      bullet.hasTarget() && !IsAlive(Rules::FindById(contexts, bullet.target().value));
  return targetIsGone || !TowerExtension::FindLiveTower(contexts, bullet.owner().value);
}

}  // namespace

std::string Describe(const Contexts& contexts, const GameEntity& entity, bool localIsPlayer) {
  if (!IsAlive(&entity)) {
    return {};
  }
  const char* side = entity.isPlayer() == localIsPlayer ? "own" : "other";
  if (entity.hasTower()) {
    return fmt::format("tower {} tier {} {}", entity.tower().lib->id, entity.tier().value, side);
  }
  if (entity.hasMonster()) {
    return fmt::format("monster {} health {} {}", entity.monster().lib->id, entity.health().current,
                       side);
  }
  if (entity.hasBullet()) {
    if (IsSpent(contexts, entity)) {
      return {};
    }
    return fmt::format("bullet {} of tower {} tier {} {}", entity.bullet().lib->id,
                       entity.bullet().libTower->id, entity.tier().value, side);
  }
  if (entity.hasPathObject()) {
    return fmt::format("path object {} tier {} {}", entity.pathObject().lib->id,
                       entity.tier().value, side);
  }
  if (entity.hasSpecialCell()) {
    return fmt::format("special cell {} {}", entity.specialCell().lib->id, side);
  }
  if (entity.hasBoard()) {
    return fmt::format("board {}", entity.board().lib->id);
  }
  return {};
}

std::vector<std::string> Held(const Contexts& contexts, bool localIsPlayer) {
  std::vector<std::string> pieces;
  for (const GameEntity& entity : contexts.game.entities()) {
    if (std::string piece = Describe(contexts, entity, localIsPlayer); !piece.empty()) {
      pieces.push_back(std::move(piece));
    }
  }
  std::ranges::sort(pieces);
  return pieces;
}

}  // namespace qx::BoardPieces
