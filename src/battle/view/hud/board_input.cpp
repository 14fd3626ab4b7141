#include "battle/view/hud/board_input.h"

#include "battle/core/tower_drag.h"
#include "ecs/contexts.h"
#include "engine/render/camera.h"

namespace qx {

QX_BEHAVIOUR(BoardInput, RectTransform);
QX_FIELDS(BoardInput, Widget, _camera);

BoardInput::BoardInput() = default;
BoardInput::~BoardInput() = default;

// The controller lives no longer than this behaviour, and so its camera's conversion.
void BoardInput::OnCreate() {
  _dnd = std::make_unique<DnDController>(Contexts::sharedInstance(), [this](Vec2 pixel) {
    return _camera->ScreenToGround(pixel).xy();
  });
}

void BoardInput::OnPointerDown(const PointerEvent& event) {
  _dnd->OnPointerDown(event.position);
}

// A tower follows the finger from its first move.
void BoardInput::OnInitializePotentialDrag(PointerEvent& event) {
  event.useDragThreshold = false;
}

void BoardInput::OnDrag(const PointerEvent& event) {
  _dnd->OnDrag(event.position);
}

void BoardInput::OnPointerUp(const PointerEvent&) {
  _dnd->OnPointerUp();
}

void BoardInput::OnCancel(const PointerEvent&) {
  _dnd->OnCancel();
}

// A hidden screen drops what it holds.
void BoardInput::OnDisable() {
  if (_dnd) {
    _dnd->OnCancel();
  }
  Widget::OnDisable();
}

}  // namespace qx
