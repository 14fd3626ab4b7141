// Cells that act on the tower standing on them. A nuclear cell destroys it in time, and jumps to
// the other field when the tower is merged first; a wind cell speeds it up, and wanders.
#pragma once

#include "battle/core/rules.h"
#include "data/wire/battle_events.h"
#include "engine/ecs/system.h"

namespace qx {

namespace SpecialCellsExtension {

inline constexpr Vec2Int kNoPlace{-1, -1};

// At the battle's start: notes the cells that the master is to create.
void ApplySpecialCells(Contexts& contexts, const LibBattle& battle);
// For any peer. Null when the library has no such cell; fails, and makes nothing, when `nid` is
// taken or `fpos` outside the field.
GameEntity* CreateCellBase(Contexts& contexts, int nid, int id, bool player, Vec2Int fpos);
// A place without a special cell, or `kNoPlace`.
Vec2Int FindRandomFpos(Contexts& contexts, bool player);

// The master's. A new cell is idle for `delay`; `sourceNid` names the cell that it replaces.
void InitSpecialCells(Contexts& contexts);
GameEntity* CreateSpecialCell(Contexts& contexts, int id, bool player, float delay, int sourceNid);
void RespawnSpecialCell(Contexts& contexts, GameEntity& cell, bool player, float delay);
void DestroySpecialCell(Contexts& contexts, GameEntity& cell);
void ApplySpecialCellsMergeEffects(Contexts& contexts, const GameEntity& t1, const GameEntity& t2);

// These apply the server's events.
GameEntity* CreateSpecialCellNetwork(Contexts& contexts, const SpecialCellCreateData& data);
void DestroySpecialCellNetwork(Contexts& contexts, const SpecialCellDestroyData& data);

}  // namespace SpecialCellsExtension

class SpecialCellsSystem : public System {
 public:
  explicit SpecialCellsSystem(Contexts& contexts);
  void Execute() override;

  // Shows the cells in play, as the system does in every frame, also in one that plays no step.
  static void ShowCellsInPlay(Contexts& contexts);
  // On a client, glides the cells in play to their places and sizes by the frame's time, once in
  // every frame of a running battle.
  static void GlideCells(Contexts& contexts, float frameTime);

 private:
  void CellUpdate(GameEntity& cell);
  void CheckDeathStatus(GameEntity& cell);
  int CheckForTowerInCell(const GameEntity& cell) const;
  void UpdateEffect(GameEntity& cell, GameEntity& tower);
  void UpdateTimed(GameEntity& cell, GameEntity* tower);

  Contexts& _contexts;
  GameGroup _cells;
};

}  // namespace qx
