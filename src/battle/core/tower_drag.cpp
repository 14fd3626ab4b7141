/*
 * Turns pointer gestures into picking up, carrying and dropping the local side's towers.
 * `DnDController` only writes a position and begin, move and end flags to the input context;
 * `TowerDragSystem` acts on them in `Execute`, and `DnDSystem::Cleanup` must clear them
 * afterwards. Between steps the held tower is known by the id in `towerDraged`, while the merge
 * state of each tower records whether it takes the drop.
 */
#include "battle/core/tower_drag.h"

#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/tower_merge.h"
#include "battle/core/towers.h"
#include "data/battle/lib_globals.h"

namespace qx {
namespace {

constexpr float kDraggedScale = 1.3f;
constexpr float kDroppedScale = 0.5f;

// None once the tower is destroyed, also while a client keeps it for the held events of its step.
GameEntity* DraggedTower(const Contexts& contexts) {
  GameEntity* tower = Rules::FindById(contexts, contexts.game.towerDraged().value);
  return tower && !tower->isDestroyed() ? tower : nullptr;
}

// Taken from the field cell, which a drag does not change, so it holds wherever the tower is
// drawn.
Vec2 HomeOf(const Contexts& contexts, const GameEntity& tower) {
  return TowerExtension::PFPosToWPos(contexts, tower.fieldPosition().value);
}

void ReturnHome(Contexts& contexts, GameEntity& tower) {
  const Vec2 home = HomeOf(contexts, tower);
  tower.ReplaceToPosition(home);
  tower.ReplaceToScale(1);
  EffectExtension::CreateEffect(contexts, EffectHashes::SmokePuff, kNoId, home);
}

}  // namespace

void DnDController::OnPointerDown(Vec2 screenPoint) {
  _state = State::Dragging;
  // The position is set along with the flag, as `PickUp` looks for a tower under it.
  MoveTo(screenPoint);
  _contexts.input.SetDragBegin(true);
}

void DnDController::OnDrag(Vec2 screenPoint) {
  if (_state == State::Dragging) {
    MoveTo(screenPoint);
    _contexts.input.SetDragMove(true);
  }
}

void DnDController::MoveTo(Vec2 screenPoint) {
  const Vec2 world = _toWorld(screenPoint);
  // Scales the height by `angleCoef`: with 0.5, the world point (2, 3) becomes (2, 1.5).
  _contexts.input.ReplaceDragPosition({world.x, world.y * Rules::Globals(_contexts).angleCoef});
}

void DnDController::EndDrag() {
  // A second call finds `None` and raises no further end.
  if (_state == State::Dragging) {
    _state = State::None;
    _contexts.input.SetDragEnd(true);
  }
}

// The flags last for one step. A begin left set would pick up a tower again in the next.
void DnDSystem::Cleanup() {
  _input.SetDragBegin(false);
  _input.SetDragEnd(false);
  _input.SetDragMove(false);
}

TowerDragSystem::TowerDragSystem(Contexts& contexts)
    : _contexts(contexts),
      _towers(contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower, GameMatcher::Player)
                                         .NoneOf(GameMatcher::Destroyed))) {}

void TowerDragSystem::Execute() {
  const GlobalContext& global = _contexts.global;
  const bool inBattleScene =
      global.hasSceneState() && global.sceneState().value == SceneState::BATTLE;
  if (!inBattleScene || !Rules::IsRunning(_contexts)) {
    return;
  }
  // Begin is handled before end, so a press and release within one step still picks up and drops.
  if (_contexts.input.isDragBegin()) {
    PickUp();
  }
  if (!_contexts.game.hasTowerDraged()) {
    return;
  }
  GameEntity* td = DraggedTower(_contexts);
  if (!td) {
    DragReset();
  } else if (_contexts.input.isDragEnd()) {
    DragEnd(*td);
  } else if (_contexts.input.isDragMove()) {
    td->ReplaceToPosition(pointer());
  }
}

void TowerDragSystem::PickUp() {
  GameEntity* tower = TowerExtension::GetTower(_contexts, pointer(), true);
  if (!tower || tower->isSilence()) {
    return;
  }
  // A tower still held is dropped first. `DragEnd` clears the held id and the merge states, so
  // after `DragBegin` it would wipe the new drag.
  if (GameEntity* held = _contexts.game.hasTowerDraged() ? DraggedTower(_contexts) : nullptr) {
    DragEnd(*held);
  }
  DragBegin(*tower);
}

void TowerDragSystem::DragBegin(GameEntity& td) {
  _contexts.game.ReplaceTowerDraged(td.id().value);
  td.ReplaceToPosition(pointer());
  td.ReplaceToScale(kDraggedScale);
  for (GameEntity& tower : _towers) {
    if (&tower == &td) {
      tower.ReplaceMergeState(MergeState::DRAGED);
    } else {
      const bool takes = TowerExtension::TakesDrop(_contexts, td, tower);
      tower.ReplaceMergeState(takes ? MergeState::ACTIVE : MergeState::INACTIVE);
    }
  }
}

// Relies on the states set by `DragBegin`. The held tower is `DRAGED`, not `ACTIVE`, so a drop on
// its own cell sends it home, as does a request that is turned down.
void TowerDragSystem::DragEnd(GameEntity& td) {
  GameEntity* tm = TowerExtension::GetTower(_contexts, pointer(), true);
  if (tm && tm->mergeState().value == MergeState::ACTIVE) {
    // The tower sinks into its target while the server decides.
    const bool asked = TowerExtension::TowerDrag(_contexts, td, *tm, true, false);
    td.ReplaceToPosition(HomeOf(_contexts, asked ? *tm : td));
    td.ReplaceToScale(asked ? kDroppedScale : 1);
  } else {
    ReturnHome(_contexts, td);
  }
  DragReset();
}

void TowerDragSystem::DragReset() {
  _contexts.game.RemoveTowerDraged();
  for (GameEntity& tower : _towers) {
    tower.ReplaceMergeState(MergeState::NONE);
  }
}

// Ends a drag from outside the system without trying a merge.
void TowerExtension::DragStop(Contexts& contexts) {
  if (!contexts.game.hasTowerDraged()) {
    return;
  }
  if (GameEntity* td = DraggedTower(contexts)) {
    ReturnHome(contexts, *td);
  }
  contexts.game.RemoveTowerDraged();
  for (GameEntity* tower : GetTowers(contexts, true)) {
    tower->ReplaceMergeState(MergeState::NONE);
  }
}

}  // namespace qx
