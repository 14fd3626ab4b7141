#include "battle/view/hud/board_input.h"

#include "battle/core/tower_drag.h"
#include "ecs/contexts.h"
#include "engine/render/camera.h"
#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

constexpr float kOffBoard = 1e6f;

}  // namespace

QX_BEHAVIOUR(BoardInput, RectTransform);

BoardInput::BoardInput() = default;
BoardInput::~BoardInput() = default;

// The controller lives no longer than this behaviour. Without a camera nothing is on the ground.
void BoardInput::OnCreate() {
  _dnd = std::make_unique<DnDController>(Contexts::sharedInstance(), [this](Vec2 pixel) {
    const Camera* camera = stage().Get<World>().camera();
    return camera ? camera->ScreenToGround(pixel).xy() : Vec2{kOffBoard, kOffBoard};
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
