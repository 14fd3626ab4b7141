// The board of a battle: its anchors, each side's grid of cells, and the monsters' paths.
#pragma once

#include <array>

#include "ecs/contexts.h"

namespace qx {

struct ChangeFieldPositionData;

namespace BoardExtension {

// The local side lies below the centre and the enemy above it.
void CreateBoardPoses(Contexts& contexts);
GameEntity& CreateBoard(Contexts& contexts, const Ref<LibBoard>& board,
                        const Ref<LibBattle>& battle);

}  // namespace BoardExtension

namespace FieldExtension {

// Every cell of a field, in the order of all scans: column by column.
inline constexpr auto kCells = [] {
  std::array<Vec2Int, FieldGrid::kWidth * FieldGrid::kHeight> cells;
  for (int index = 0; index < std::ssize(cells); ++index) {
    cells[index] = {index / FieldGrid::kHeight, index % FieldGrid::kHeight};
  }
  return cells;
}();

// The world position of a cell's centre on the side's field.
Vec2 CellPosition(const Contexts& contexts, Vec2Int cell, bool player);

void CreateField(Contexts& contexts, bool player);
void CreateFields(Contexts& contexts);

// Whether the side can pay for a build.
bool HasEnoughMana(const Contexts& contexts, bool player);
bool CanBuild(const Contexts& contexts, bool player);
bool HasFreePos(const Contexts& contexts, bool player);
bool FieldEmpty(const Contexts& contexts, bool player);
bool FieldFull(const Contexts& contexts, bool player);

// Moves a tower or a special cell. A tower overwrites whatever its new cell held.
void ChangeFieldPositionBase(Contexts& contexts, GameEntity& entity, Vec2Int from, Vec2Int to,
                             bool player);
// The master's move. Does nothing for an entity without a cell.
void ChangeFieldPosition(Contexts& contexts, GameEntity* entity, Vec2Int to, bool player);
void ChangeFieldPosition(Contexts& contexts, const ChangeFieldPositionData& data);
// Whether the cell is that of the tower that a Cronos charge has named, retired since: the cell
// that the Cronos tower takes as it ends the merge that absorbed that tower.
bool TakesTheAbsorbedCell(const Contexts& contexts, Vec2Int cell, bool player);

// Rebuilds the grid from the towers' own cells, after moves that overwrote each other.
void FieldForceUpdate(Contexts& contexts, bool player);

}  // namespace FieldExtension

namespace PathExtension {

void CreatePaths(Contexts& contexts, const LibBoard& board, const LibBattle& battle);
void CreatePath(Contexts& contexts, const LibBoard& board, const LibBattle& battle, bool player);

}  // namespace PathExtension
}  // namespace qx
