// How the player drags a tower onto another: the pointer raises the input context's flags, and a
// system turns them into the tower's movement and the request to the server.
#pragma once

#include "battle/core/rules.h"
#include "engine/ecs/system.h"

namespace qx {

// The battle screen hands it the pointer's events over the board, without a drag threshold.
class DnDController {
 public:
  // The camera's conversion.
  using ScreenToWorldPoint = std::function<Vec2(Vec2 screenPoint)>;

  DnDController(Contexts& contexts, ScreenToWorldPoint toWorld)
      : _contexts(contexts), _toWorld(std::move(toWorld)) {}

  void OnPointerDown(Vec2 screenPoint);
  void OnDrag(Vec2 screenPoint);
  void OnPointerUp() { EndDrag(); }
  void OnCancel() { EndDrag(); }

 private:
  enum class State { None, Dragging };

  void MoveTo(Vec2 screenPoint);
  void EndDrag();

  Contexts& _contexts;
  ScreenToWorldPoint _toWorld;
  State _state = State::None;
};

// Lets each drag flag last for one frame.
class DnDSystem : public System {
 public:
  explicit DnDSystem(Contexts& contexts) : _input(contexts.input) {}
  void Cleanup() override;

 private:
  InputContext& _input;
};

class TowerDragSystem : public System {
 public:
  explicit TowerDragSystem(Contexts& contexts);
  void Execute() override;

 private:
  Vec2 pointer() const { return _contexts.input.dragPosition().value; }

  void PickUp();
  void DragBegin(GameEntity& td);
  void DragEnd(GameEntity& td);
  void DragReset();

  Contexts& _contexts;
  GameGroup _towers;
};

namespace TowerExtension {
// Cancels a running drag: the tower returns to its cell.
void DragStop(Contexts& contexts);
}  // namespace TowerExtension

}  // namespace qx
