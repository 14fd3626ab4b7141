/*
 * Decides when a control can be used and how it looks and answers to the pointer. Pointer events
 * only set flags; `OnUpdate` turns them into a swell that `Restyle` draws, and a click passes
 * `isUsable` before it reaches `Click`.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

namespace qx {
namespace {

constexpr Color kDisabledTint{0.8f, 0.8f, 0.85f, 1};
constexpr Color kPressedTint{0.88f, 0.88f, 0.92f, 1};
constexpr float kHoverSwell = 8;
constexpr float kPressSwell = -14;
constexpr float kSwellSpeed = 240;
// Smaller buttons swell as much, in proportion, as one of this length.
constexpr float kLeastLength = 120;

}  // namespace

QX_BEHAVIOUR(Button);
QX_FIELDS(Control, Widget, _interactable, _greyWhenDisabled);
QX_FIELDS(Clickable, Control, _clickSound, _feedback);

constexpr char kDeniedSound[] = "denied";

// One locked group on the node or anywhere above it is enough to lock the control.
bool Control::isUsable() const {
  for (const Node* above = &node(); above; above = above->parent()) {
    if (const auto* group = above->Get<CanvasGroup>(); group && !group->interactable) {
      return false;
    }
  }
  return _interactable;
}

void Control::Restyle(Look& look) const {
  // Looks at its own switch only, so a locked group does not turn its controls grey.
  if (!_interactable && _greyWhenDisabled) {
    look.grey = true;
    look.tint = look.tint * kDisabledTint;
  }
}

void Clickable::AttachNeeds(Node& node) {
  AttachOnce<Image>(node);
}

void Clickable::Restyle(Look& look) const {
  Control::Restyle(look);
  if (_swell == 0) {
    return;
  }
  const Rect rect = transform().rect();
  const float scale = 1 + _swell / std::max({rect.width, rect.height, kLeastLength});
  const Vec2 center = transform().toScreen().Point(rect.center());
  // The shift by center * (1 - scale) keeps the centre in place. At a longer side of 160, hovering
  // gives 1 + 8 / 160 = 1.05.
  look.onScreen = look.onScreen * Affine2::Place(center * (1 - scale), scale);
  if (_swell < 0) {
    look.tint = look.tint * kPressedTint;
  }
}

void Clickable::OnUpdate() {
  const bool reacts = _hovered && _feedback && isUsable();
  const float target = !reacts ? 0 : _pressed ? kPressSwell : kHoverSwell;
  // Real time, so buttons still react while the game's time is slowed or stopped. At 240 units a
  // second, going from hovered to pressed, 22 units, takes about 0.09 seconds.
  const float step = kSwellSpeed * stage().realDeltaTime();
  _swell = Clamp(target, _swell - step, _swell + step);
}

void Clickable::OnDisable() {
  // Otherwise the control would come back still hovered, pressed or swollen.
  _hovered = _pressed = false;
  _swell = 0;
}

void Clickable::OnPointerClick(const PointerEvent&) {
  if (!isUsable()) {
    // A control switched off answers that it is, which a passing grey-out of its group does not.
    if (!interactable() && !_clickSound.empty()) {
      stage().Get<Ui>().onClickSound.Emit(kDeniedSound);
    }
    return;
  }
  if (!_clickSound.empty()) {
    stage().Get<Ui>().onClickSound.Emit(_clickSound);
  }
  // Last, so that nothing here touches the control after its handlers, which may destroy it.
  Click();
}

}  // namespace qx
