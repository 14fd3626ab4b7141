/*
 * Runs the special cells of both fields from creation to removal. The master creates them on
 * random free places once the battle runs, ties each to the tower standing on it, counts down its
 * timers and sends each creation and removal as a command. A client builds and removes its cells
 * from those commands and leaves the towers alone. `CellUpdate` leads each cell through its step:
 * idle time, its own timer component, dying, and then on the master the tower and the timed
 * action. A cell knows its tower by network id and looks it up again in each step.
 */
#include "battle/core/special_cells.h"

#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"

namespace qx {
namespace {

constexpr float kNuclearJumpDelay = 1.5f;
constexpr float kRespawnDelay = 1;
constexpr float kDeathDelay = 0.5f;
constexpr float kShrinkSpeed = 5;
constexpr float kGlideSpeed = 2;
constexpr float kGrowSpeed = 5;

GameGroup AllCells(Contexts& contexts) {
  return contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::SpecialCell));
}

CellType TypeOf(const GameEntity& cell) {
  return cell.specialCell().lib->cellType;
}

// Network ids are shared with towers, so an entity found by id may be something else than a cell;
// that counts as not found.
GameEntity* FindCell(const Contexts& contexts, int nid) {
  GameEntity* cell = Rules::FindByNid(contexts, nid);
  return cell && cell->hasSpecialCell() ? cell : nullptr;
}

// The string parameter differs by kind: a nuclear cell keeps its move effect in 1, since its
// parameter 0 is the effect of destroying the tower. 0 stands for no effect.
int GetMoveEffect(const LibSpecialCell& lib) {
  switch (lib.cellType) {
    case CellType::NUCLEAR_CELL:
      return StringHash(lib.stringParam(1));
    case CellType::WIND_CELL:
      return StringHash(lib.stringParam(0));
    default:
      return 0;
  }
}

// No kind of cell has an effect of its own for its death.
int GetDeathEffect(const LibSpecialCell&) {
  return 0;
}

// Starts a cell's dying instead of flagging it at once. The same delay goes into the idle timer,
// and `CellUpdate` returns early while that runs, so with 0.5 the cell first rests for 0.5 and
// only then does `CheckDeathStatus` begin to shrink it and count its death delay.
void ApplyDeath(Contexts& contexts, GameEntity& cell, float delay) {
  if (!cell.hasSpecialCell() || cell.isDestroyed()) {
    return;
  }
  cell.ReplaceDeath(delay);
  cell.ReplaceDeathTrigger(1);
  cell.specialCell().inactiveTimer = delay;
  if (const int effect = GetDeathEffect(*cell.specialCell().lib)) {
    EffectExtension::ShowAt(contexts, effect, cell);
  }
}

// Undoes what the cell gave its tower and forgets the tower. Call it before the cell moves or lets
// go, or a wind cell's speed-up would stay on the tower.
void ReleaseEffect(GameEntity& cell, GameEntity& tower) {
  if (TypeOf(cell) == CellType::WIND_CELL && tower.hasCellSpeedUp()) {
    tower.RemoveCellSpeedUp();
  }
  cell.specialCell().affectedTowerNid = kNoId;
}

// True once it has run out.
bool RunDown(float& timer, float delta) {
  // A timer that has run out is left as it is and goes on answering true, so the caller must
  // remove or refill it. With 0.1 left and a step of 0.25 it ends at -0.15.
  if (timer > 0) {
    timer -= delta;
  }
  return timer <= 0;
}

}  // namespace

namespace SpecialCellsExtension {

// Both sides get the same list, and the flag starts as not initialized. With an empty list the
// mode is not set here, and without that component the system does nothing.
void ApplySpecialCells(Contexts& contexts, const LibBattle& battle) {
  if (!battle.specialCells.empty()) {
    contexts.game.ReplaceSpecialCellsMode(battle.specialCells, battle.specialCells, false);
  }
}

GameEntity* CreateCellBase(Contexts& contexts, int nid, int id, bool player, Vec2Int fpos) {
  const Ref<LibSpecialCell> lib = Rules::Library(contexts).GetSpecialCell(id);
  if (!lib) {
    return nullptr;
  }
  // Both checks come before `CreateEntity`, so a failure leaves no half-built cell behind.
  Check(!Rules::FindByNid(contexts, nid), "The network id {} of a new special cell is taken", nid);
  Check(FieldGrid::Contains(fpos), "Special cell {} lies outside the field", nid);
  GameEntity& cell = contexts.game.CreateEntity();
  cell.AddNetworkId(nid);
  cell.AddSpecialCell(lib, kNoId, 0);
  Side::Assign(cell, player);
  cell.AddFieldPosition(fpos);
  cell.AddPosition(FieldExtension::CellPosition(contexts, fpos, player));
  cell.AddScale(1);
  return &cell;
}

Vec2Int FindRandomFpos(Contexts& contexts, bool player) {
  // A scratch list shared through the contexts, hence the clearing first; its contents hold only
  // until the next user fills it.
  List<Vec2Int>& taken = contexts.game.tmp().poses;
  taken.clear();
  for (const GameEntity& cell : AllCells(contexts)) {
    // Cells flagged destroyed still count as taken. Thus a cell respawned on its own side, where
    // the new one is made before the old one goes, cannot land on the same place.
    if (cell.isPlayer() == player) {
      taken.push_back(cell.fieldPosition().value);
    }
  }
  // Without this exit the loop below would never end on a full field.
  if (taken.size() >= FieldExtension::kCells.size()) {
    return kNoPlace;
  }
  Vec2Int place;
  // Draws again until the place is free, which gives each free place the same chance. The upper
  // bounds are exclusive, so x runs from 0 to `kWidth` - 1; each try takes two draws from the
  // battle's random source.
  do {
    place.x = RandomExtension::RandomRange(contexts, 0, FieldGrid::kWidth);
    place.y = RandomExtension::RandomRange(contexts, 0, FieldGrid::kHeight);
  } while (taken.Contains(place));
  return place;
}

void InitSpecialCells(Contexts& contexts) {
  if (!contexts.game.hasSpecialCellsMode() || contexts.game.specialCellsMode().isInitialized) {
    return;
  }
  SpecialCellsModeComponent& mode = contexts.game.specialCellsMode();
  // Set before the cells are made, so that they are created once although the system calls this in
  // each running step of the master.
  mode.isInitialized = true;
  for (const bool player : kSides) {
    for (const auto& entry : player ? mode.playerCells : mode.enemyCells) {
      // An entry with a count of 3 makes three cells on each side that lists it. Once a side's
      // field is full, further calls return null and add nothing.
      for (int made = 0; made < entry->count; ++made) {
        CreateSpecialCell(contexts, entry->id, player, 0, kNoId);
      }
    }
  }
}

GameEntity* CreateSpecialCell(Contexts& contexts, int id, bool player, float delay, int sourceNid) {
  const Vec2Int place = FindRandomFpos(contexts, player);
  if (place == kNoPlace) {
    return nullptr;
  }
  // Taken after the place is found, so a full field uses up no network id.
  const int nid = NetworkExtension::NextNetworkId(contexts);
  GameEntity* cell = CreateCellBase(contexts, nid, id, player, place);
  if (cell) {
    cell->specialCell().inactiveTimer = delay;
    // The drawn place and the delay travel in the record; a client takes them over and makes no
    // draw of its own.
    NetworkExtension::SendCommand(contexts, SpecialCellCreateData{nid, cell->specialCell().lib->id,
                                                                  place, player, delay, sourceNid});
  }
  return cell;
}

// The new cell comes first because its command names the old one as its source: a client must
// still find that cell to start the move effect from it. If no place is free, the old cell goes
// without a successor.
void RespawnSpecialCell(Contexts& contexts, GameEntity& cell, bool player, float delay) {
  CreateSpecialCell(contexts, cell.specialCell().lib->id, player, delay, cell.networkId().value);
  DestroySpecialCell(contexts, cell);
}

void DestroySpecialCell(Contexts& contexts, GameEntity& cell) {
  cell.SetDestroyed(true);
  NetworkExtension::SendCommand(contexts, SpecialCellDestroyData{cell.networkId().value});
}

// Needs the towers' network ids as they were before the merge, and reaches only cells that have
// already noted one of the two. The new cell goes to the opposite field and is idle for 1.5. The
// test for destroyed cells keeps one that has jumped from jumping again.
void ApplySpecialCellsMergeEffects(Contexts& contexts, const GameEntity& t1, const GameEntity& t2) {
  for (GameEntity& cell : AllCells(contexts)) {
    const int affected = cell.specialCell().affectedTowerNid;
    if (TypeOf(cell) == CellType::NUCLEAR_CELL && !cell.isDestroyed() &&
        (affected == t1.networkId().value || affected == t2.networkId().value)) {
      RespawnSpecialCell(contexts, cell, !cell.isPlayer(), kNuclearJumpDelay);
    }
  }
}

GameEntity* CreateSpecialCellNetwork(Contexts& contexts, const SpecialCellCreateData& data) {
  GameEntity* cell = CreateCellBase(contexts, data.nid, data.libId, data.player, data.fieldPos);
  if (!cell) {
    return nullptr;
  }
  cell->specialCell().inactiveTimer = data.creationDelay;
  // The first cells of a battle have `kNoId` as their source, and so appear without a move effect.
  // Otherwise the effect starts at the old cell and is sent to the new one's position.
  if (const GameEntity* parent = FindCell(contexts, data.parentNid)) {
    const int effect = GetMoveEffect(*parent->specialCell().lib);
    if (GameEntity* jump = EffectExtension::ShowAt(contexts, effect, *parent)) {
      jump->AddToPosition(cell->position().value);
    }
  }
  return cell;
}

void DestroySpecialCellNetwork(Contexts& contexts, const SpecialCellDestroyData& data) {
  if (GameEntity* cell = FindCell(contexts, data.nid)) {
    // A nuclear cell that has been armed gets no delay and goes in its next step; others get the
    // resting and shrinking time of `kDeathDelay`.
    ApplyDeath(contexts, *cell, cell->hasNuclearCell() ? 0 : kDeathDelay);
  }
}

}  // namespace SpecialCellsExtension

SpecialCellsSystem::SpecialCellsSystem(Contexts& contexts)
    : _contexts(contexts), _cells(AllCells(contexts)) {}

void SpecialCellsSystem::ShowCellsInPlay(Contexts& contexts) {
  if (!contexts.game.hasSpecialCellsMode()) {
    return;
  }
  // A cell that a rejoin restored is in play, and shows, while the battle still waits.
  for (GameEntity& cell : AllCells(contexts)) {
    if (!cell.isDestroyed() && cell.specialCell().inactiveTimer <= 0) {
      cell.SetVisible(true);
    }
  }
}

void SpecialCellsSystem::GlideCells(Contexts& contexts, float frameTime) {
  if (!contexts.game.hasSpecialCellsMode() || !Rules::IsRunning(contexts) ||
      NetworkExtension::IsMaster(contexts)) {
    return;
  }
  for (GameEntity& cell : AllCells(contexts)) {
    if (!cell.isDestroyed() && cell.specialCell().inactiveTimer <= 0) {
      // Speeds become this frame's steps: a frame of 0.02 allows 0.04 of movement and 0.1 of
      // growth.
      Glide(cell, frameTime * kGlideSpeed, frameTime * kGrowSpeed);
    }
  }
}

void SpecialCellsSystem::Execute() {
  if (!_contexts.game.hasSpecialCellsMode()) {
    return;
  }
  // Comes before the test for a running battle, since cells in play must also show while it waits.
  ShowCellsInPlay(_contexts);
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  if (NetworkExtension::IsMaster(_contexts)) {
    SpecialCellsExtension::InitSpecialCells(_contexts);
  }
  for (GameEntity& cell : _cells) {
    CellUpdate(cell);
  }
}

void SpecialCellsSystem::CellUpdate(GameEntity& cell) {
  SpecialCellComponent& state = cell.specialCell();
  // The step in which the timer reaches zero still ends here, so the cell first acts in the step
  // after it.
  if (state.inactiveTimer > 0) {
    state.inactiveTimer -= Rules::Delta(_contexts);
    return;
  }
  // `UpdateTimed` removes the component after each move, and this adds it again with the full
  // time, which makes the wind cell wander over and over.
  if (TypeOf(cell) == CellType::WIND_CELL && !cell.hasTimedCell()) {
    cell.AddTimedCell(state.lib->modifier(0), TimedCellLogic::CHANGE_POSITION);
  }
  if (TypeOf(cell) == CellType::NUCLEAR_CELL && !cell.hasNuclearCell()) {
    cell.AddNuclearCell(state.lib->modifier(0));
  }
  // Stands before the client's exit below, because a client also has to play out the deaths it was
  // sent.
  CheckDeathStatus(cell);

  // A client's cells glide on the screen by the frame's time (`GlideCells`).
  if (!NetworkExtension::IsMaster(_contexts)) {
    return;
  }
  GameEntity* tower = Rules::FindByNid(_contexts, state.affectedTowerNid);
  // A tower flagged destroyed can still be found until cleanup, so it is dropped here. A newcomer
  // is only noted in this step; its effect begins in the next.
  if (tower && !tower->isDestroyed()) {
    UpdateEffect(cell, *tower);
  } else {
    state.affectedTowerNid = CheckForTowerInCell(cell);
  }
  UpdateTimed(cell, tower);
}

void SpecialCellsSystem::CheckDeathStatus(GameEntity& cell) {
  if (cell.hasDeath() && !cell.isDestroyed()) {
    const float delta = Rules::Delta(_contexts);
    cell.death().delay -= delta;
    cell.ReplaceScale(std::max(0.0f, cell.scale().value - delta * kShrinkSpeed));
    // The test is strict, but a delay of 0 falls below zero with the first positive step, so the
    // cell goes in that same step.
    cell.SetDestroyed(cell.death().delay < 0);
  }
}

int SpecialCellsSystem::CheckForTowerInCell(const GameEntity& cell) const {
  const GameEntity* tower =
      TowerExtension::TowerAt(_contexts, cell.fieldPosition().value, cell.isPlayer());
  return tower ? tower->networkId().value : kNoId;
}

// A tower that has left the cell is released first, before any effect. The nuclear countdown runs
// only while a noted tower stands there, and what is left of it is kept when the tower leaves.
void SpecialCellsSystem::UpdateEffect(GameEntity& cell, GameEntity& tower) {
  const LibSpecialCell& lib = *cell.specialCell().lib;
  if (tower.fieldPosition().value != cell.fieldPosition().value) {
    ReleaseEffect(cell, tower);
  } else if (lib.cellType == CellType::WIND_CELL && !tower.hasCellSpeedUp()) {
    tower.AddCellSpeedUp(lib.modifier(1));
  } else if (lib.cellType == CellType::NUCLEAR_CELL &&
             RunDown(cell.nuclearCell().timer, Rules::Delta(_contexts))) {
    ProgressExtension::TowerDelayDestroy(_contexts, &cell, tower, 0, EffectHashes::kUnseen,
                                         StringHash(lib.stringParam(0)));
    // Without this the spent timer would order the destruction again in the next step.
    // `CellUpdate` arms a remaining cell anew with the full time.
    cell.RemoveNuclearCell();
  }
}

void SpecialCellsSystem::UpdateTimed(GameEntity& cell, GameEntity* tower) {
  if (!cell.hasTimedCell() || cell.isDestroyed() ||
      !RunDown(cell.timedCell().timer, Rules::Delta(_contexts))) {
    return;
  }
  // `tower` is the one looked up at the start of the step. One noted just now is not released
  // here; after a move, the next `UpdateEffect` sees that the positions differ and does it.
  if (tower) {
    ReleaseEffect(cell, *tower);
  }
  const bool player = cell.isPlayer();
  switch (cell.timedCell().timerLogic) {
    case TimedCellLogic::CHANGE_POSITION:
      // The cell's own place counts as taken, so a move leads somewhere else. On a full field the
      // cell stays, and its time starts again.
      if (const Vec2Int place = SpecialCellsExtension::FindRandomFpos(_contexts, player);
          place != SpecialCellsExtension::kNoPlace) {
        FieldExtension::ChangeFieldPosition(_contexts, &cell, place, player);
      }
      break;
    case TimedCellLogic::RESPAWN:
      SpecialCellsExtension::RespawnSpecialCell(_contexts, cell, player, kRespawnDelay);
      break;
    case TimedCellLogic::DESTROY:
      SpecialCellsExtension::DestroySpecialCell(_contexts, cell);
      break;
  }
  // Also valid after `RESPAWN` and `DESTROY`, which only flag the entity; it exists until the
  // frame's cleanup.
  cell.RemoveTimedCell();
}

}  // namespace qx
