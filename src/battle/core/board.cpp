/*
 * Builds the board and the monsters' paths, and keeps each side's grid of cells in step with the
 * positions that the towers carry themselves. The grid holds local entity ids, while the commands
 * name an entity by its network id. A move on the master and the applier of its command share
 * `ChangeFieldPositionBase` and then let the entity glide to its cell. `CreateBoardPoses` has to
 * run before `CreateBoard`, and the fields must exist before anything is moved or counted.
 */
#include "battle/core/board.h"

#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_globals.h"
#include "data/wire/battle_events.h"

namespace qx {
namespace {

constexpr float kMaxPathAngleError = 0.3f;
constexpr float kMinPathVertexSpacing = 0;

void ReplaceField(Contexts& contexts, bool player, const FieldGrid& grid) {
  player ? contexts.game.ReplaceFieldPlayer(grid) : contexts.game.ReplaceFieldEnemy(grid);
}

int CountFreeCells(const Contexts& contexts, bool player) {
  const FieldGrid& grid = Side::Field(contexts, player);
  int free = 0;
  for (const Vec2Int cell : FieldExtension::kCells) {
    // The comparison counts as 1 for an empty cell and 0 for a taken one.
    free += grid[cell] == FieldGrid::kEmpty;
  }
  return free;
}

// Sets targets and not the position itself: the entity owns its new cell at once, while its place
// on the screen is still to follow.
void GlideToCell(Contexts& contexts, GameEntity& entity, Vec2Int cell, bool player) {
  entity.ReplaceToPosition(FieldExtension::CellPosition(contexts, cell, player));
  entity.ReplaceToScale(1);
}

}  // namespace

void BoardExtension::CreateBoardPoses(Contexts& contexts) {
  const LibGlobals& globals = Rules::Globals(contexts);
  const Vec2 center = globals.boardCenter;
  const Vec2 offset{0, globals.fieldDelta};
  // The order is centre, lower, upper. A centre at height 1 with a `fieldDelta` of 3 gives the
  // heights 1, -2 and 4.
  contexts.game.ReplaceBoardPoses({center, center - offset, center + offset});
}

GameEntity& BoardExtension::CreateBoard(Contexts& contexts, const Ref<LibBoard>& board,
                                        const Ref<LibBattle>& battle) {
  GameEntity& entity = contexts.game.CreateEntity();
  entity.AddBoard(board, battle, contexts.game.boardPoses().value);
  entity.SetVisible(true);
  entity.AddPosition({});
  entity.AddScale(1);
  entity.AddRotation(0);
  return entity;
}

namespace FieldExtension {

bool TakesTheAbsorbedCell(const Contexts& contexts, Vec2Int cell, bool player) {
  const GameEntity* absorbed = Rules::FindByNid(contexts, contexts.game.absorbedNid);
  // The absorbed tower has to be marked as destroyed but still be found with its components, so
  // the answer holds only until that entity is removed.
  return absorbed && absorbed->isDestroyed() && absorbed->hasTower() &&
         absorbed->isPlayer() == player && absorbed->fieldPosition().value == cell;
}

Vec2 CellPosition(const Contexts& contexts, Vec2Int cell, bool player) {
  return player ? TowerExtension::PFPosToWPos(contexts, cell)
                : TowerExtension::EFPosToWPos(contexts, cell);
}

void CreateField(Contexts& contexts, bool player) {
  ReplaceField(contexts, player, FieldGrid());
}

void CreateFields(Contexts& contexts) {
  for (const bool player : kSides) {
    CreateField(contexts, player);
  }
}

bool HasEnoughMana(const Contexts& contexts, bool player) {
  // An exact amount is enough: 10 pays for a cost of 10.
  return Side::VitalPower(contexts, player) >= Side::BuildCost(contexts, player);
}

bool CanBuild(const Contexts& contexts, bool player) {
  return HasEnoughMana(contexts, player) && HasFreePos(contexts, player);
}

bool HasFreePos(const Contexts& contexts, bool player) {
  return CountFreeCells(contexts, player) > 0;
}

bool FieldEmpty(const Contexts& contexts, bool player) {
  return CountFreeCells(contexts, player) == std::ssize(kCells);
}

bool FieldFull(const Contexts& contexts, bool player) {
  return !HasFreePos(contexts, player);
}

void ChangeFieldPositionBase(Contexts& contexts, GameEntity& entity, Vec2Int from, Vec2Int to,
                             bool player) {
  entity.ReplaceFieldPosition(to);
  Side::Assign(entity, player);
  // A special cell changes its own position and side but is not entered in the grid.
  if (!entity.hasTower()) {
    return;
  }
  FieldGrid& grid = Side::Field(contexts, player);
  // The old cell is cleared only while it still names this tower. When A and B swap cells 1 and 2,
  // A's move empties 1 and writes A into 2; B's move then finds A in 2, leaves it there and writes
  // B into 1. Clearing without the test would erase A.
  if (grid[from] == entity.id().value) {
    grid[from] = FieldGrid::kEmpty;
  }
  grid[to] = entity.id().value;
}

void ChangeFieldPosition(Contexts& contexts, GameEntity* entity, Vec2Int to, bool player) {
  if (!entity || !entity->hasFieldPosition()) {
    return;
  }
  // A copy, because the move overwrites the entity's position and the command still needs the old
  // cell.
  const Vec2Int from = entity->fieldPosition().value;
  ChangeFieldPositionBase(contexts, *entity, from, to, player);
  GlideToCell(contexts, *entity, to, player);
  NetworkExtension::SendCommand(
      contexts, ChangeFieldPositionData{entity->networkId().value, to, player, from});
}

void ChangeFieldPosition(Contexts& contexts, const ChangeFieldPositionData& data) {
  GameEntity* entity = Rules::FindByNid(contexts, data.nid);
  // An unknown entity is ignored, but one without a cell, or a cell outside the field, fails a
  // check before the grid is indexed.
  if (!entity) {
    return;
  }
  Check(entity->hasFieldPosition(), "Entity {} stands on no cell", data.nid);
  Check(FieldGrid::Contains(data.FromFPos) && FieldGrid::Contains(data.toFPos),
        "The move of entity {} names a cell outside the field", data.nid);
  // A Cronos tower that takes the cell of the tower that it has absorbed ends a merge, after which
  // the master refreshes all of the side's effects, the tiers that neighbours lend too. Other
  // moves, a shake's, leave those to their end.
  const bool absorbs = TakesTheAbsorbedCell(contexts, data.toFPos, data.player);
  ChangeFieldPositionBase(contexts, *entity, data.FromFPos, data.toFPos, data.player);
  GlideToCell(contexts, *entity, data.toFPos, data.player);
  if (!entity->hasTower()) {
    return;
  }
  if (absorbs) {
    // Forgetting the id makes this happen once per merge; a later move to the same cell counts as
    // an ordinary one.
    contexts.game.absorbedNid = kNoId;
    ProgressExtension::RefreshTowerEffects(contexts, data.player);
  } else {
    ProgressExtension::RefreshTowerBuffs(contexts, data.player);
  }
}

void FieldForceUpdate(Contexts& contexts, bool player) {
  // A tower that was merged away in this frame must not take the cell of its successor.
  const GameGroup towers = contexts.game.GetGroup(
      GameMatcher::AllOf(GameMatcher::Tower, Side::Flag(player)).NoneOf(GameMatcher::Destroyed));
  FieldGrid grid;
  for (const GameEntity& tower : towers) {
    int& cell = grid[tower.fieldPosition().value];
    // When two towers claim one cell, the first that the group yields keeps it, and the other is
    // left out of the grid.
    if (cell == FieldGrid::kEmpty) {
      cell = tower.id().value;
    }
  }
  // The grid is built from empty and replaced whole, so entries of towers that have left do not
  // survive.
  ReplaceField(contexts, player, grid);
}

}  // namespace FieldExtension

void PathExtension::CreatePaths(Contexts& contexts, const LibBoard& board,
                                const LibBattle& battle) {
  CreatePath(contexts, board, battle, true);
  // A battle with a single player gets no path for the enemy.
  if (!contexts.game.isSinglePlayer()) {
    CreatePath(contexts, board, battle, false);
  }
}

void PathExtension::CreatePath(Contexts& contexts, const LibBoard& board, const LibBattle& battle,
                               bool player) {
  // Co-op paths are mirror images, so that both run the same way; others are turned half round.
  const bool coop = battle.type == BattleType::COOP;
  const float squeeze = Rules::Globals(contexts).angleCoef;
  // With an `angleCoef` of 0.5, the point (2, 3) becomes (2, 1.5) for the player. The enemy's
  // becomes (2, -1.5) in co-op and (-2, -1.5) in other battles.
  const Vec3 scale{player || coop ? 1.0f : -1.0f, player ? squeeze : -squeeze, 1};

  std::vector<Vec3> points;
  for (const Vec3 point : coop ? board.coopPathPoints : board.pvpPathPoints) {
    points.push_back(point * scale);
  }
  const BezierPath curve(points);
  // Sampled from the same scaled points and stored with the curve, so that the two describe one
  // path.
  const VertexPath sampled(curve, kMaxPathAngleError, kMinPathVertexSpacing);
  player ? contexts.game.ReplacePathPlayer(curve, sampled)
         : contexts.game.ReplacePathEnemy(curve, sampled);
}

}  // namespace qx
