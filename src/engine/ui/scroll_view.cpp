/*
 * Moves a content rectangle within the range that its own size and the viewport's allow. Drags and
 * the wheel place it directly, and `OnLateUpdate` then measures the speed of a drag or, without
 * one, lets the content coast and spring back. The content's anchored position is the only record
 * of where it is, and the range is computed anew at each use, so other code may move or resize the
 * content at any time. Changes are found by comparing each frame with the last one reported.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/stage.h"
#include "engine/ui/ui.h"

namespace qx {
namespace {

// The share of its speed that coasting keeps after a second.
constexpr float kGlide = 0.135f;
// In units per second. Decay alone never reaches zero, so anything slower is stopped outright.
constexpr float kRestingSpeed = 8;
constexpr float kRestingDistance = 0.5f;
// Each per second.
constexpr float kSpringRate = 14;
constexpr float kBrakeRate = 30;
constexpr float kSpeedFollowRate = 20;

// The further it is pulled beyond an end, the less it follows.
float Stretched(float overshoot, float viewLength) {
  constexpr float kGive = 0.55f;
  // Pulling 400 beyond the end of a view 400 long shows about 142, and no pull shows more than the
  // view's length. The sign is kept.
  return overshoot * kGive / (1 + std::abs(overshoot) * kGive / std::max(viewLength, 1.0f));
}

}  // namespace

QX_BEHAVIOUR(ScrollView);

void ScrollView::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _content, _horizontal, _elastic);
  // Without an attribute of its own, vertical is the opposite of horizontal, so that one must be
  // bound first.
  _vertical = !_horizontal;
  QX_BIND(fields, _vertical);
  viewport().clip = true;
}

// Content that is smaller than the viewport rests at the side of its pivot.
ScrollView::Range ScrollView::RangeOf(Axis axis) const {
  const Rect view = viewport().rect();
  const float length = std::max(Along(_content->size(), axis), Along(view.size(), axis));
  const float pivot = Along(_content->pivot(), axis);
  const float anchor =
      Lerp(Along(_content->anchorMin(), axis), Along(_content->anchorMax(), axis), pivot);
  // Here the content's lower or left edge meets the viewport's. With a view of 400, content of
  // 1000 and pivot and anchors at the top, high is 1000 - 400 = 600 and low is 0, which shows the
  // top. Smaller content counts as 400 long, so both ends coincide.
  const float high = length * pivot - Along(view.size(), axis) * anchor;
  return {high - (length - Along(view.size(), axis)), high};
}

float ScrollView::Overshoot(Axis axis, float position) const {
  const Range range = RangeOf(axis);
  return position - Clamp(position, range.low, range.high);
}

void ScrollView::MoveContent(Axis axis, float position) {
  Vec2 anchored = _content->anchoredPosition();
  Along(anchored, axis) = position;
  _content->SetAnchoredPosition(anchored);
}

Vec2 ScrollView::normalizedPosition() const {
  // Along an axis with nothing to scroll the answer is the left end or the top.
  Vec2 shares{0, 1};
  for (const Axis axis : kAxes) {
    if (const auto [low, high] = RangeOf(axis); low < high) {
      Along(shares, axis) = (high - Along(_content->anchoredPosition(), axis)) / (high - low);
    }
  }
  return shares;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetHorizontalPosition(position.x);
  SetVerticalPosition(position.y);
}

void ScrollView::SetNormalizedPosition(Axis axis, float share) {
  if (Scrolls(axis)) {
    // Content that is still waiting for its layout would give a range from its old size.
    stage().Get<Ui>().UpdateLayout();
    const Range range = RangeOf(axis);
    MoveContent(axis, LerpUnclamped(range.high, range.low, share));
    Along(_velocity, axis) = 0;
  }
}

void ScrollView::OnInitializePotentialDrag(PointerEvent&) {
  StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  _dragging = true;
  _dragPointerStart = viewport().ScreenToLocal(event.position);
  _dragContentStart = _content->anchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  // Measured from the start of the drag rather than summed up from deltas, so the resistance
  // beyond an end applies to the whole pull and does not pile up.
  const Vec2 pulled =
      _dragContentStart + viewport().ScreenToLocal(event.position) - _dragPointerStart;
  for (const Axis axis : kAxes) {
    // Switching off clears `_dragging`, so if it is switched on again before the release, the rest
    // of that drag moves nothing.
    if (_dragging && Scrolls(axis)) {
      const float overshoot = Overshoot(axis, Along(pulled, axis));
      const float beyond = _elastic ? Stretched(overshoot, Along(viewport().size(), axis)) : 0;
      MoveContent(axis, Along(pulled, axis) - overshoot + beyond);
    }
  }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  _dragging = false;
}

bool ScrollView::OnWheel(float notches) {
  const Axis axis = _vertical ? Axis::Y : Axis::X;
  const auto [low, high] = RangeOf(axis);
  if (!Scrolls(axis) || low == high) {
    // With nothing to scroll, the wheel is left to a node further up, such as an outer scroll
    // view.
    return false;
  }
  // A notch away from the player lowers y by 160, towards the top of the content.
  const float step = notches * (_vertical ? -kWheelStep : kWheelStep);
  MoveContent(axis, Clamp(Along(_content->anchoredPosition(), axis) + step, low, high));
  StopMovement();
  return true;
}

void ScrollView::OnDisable() {
  _dragging = false;
  _velocity = {};
  // The next frame after switching on counts as a first one again: it reports, and does not
  // spring.
  _reported.reset();
}

void ScrollView::Coast(Axis axis, float seconds) {
  float& speed = Along(_velocity, axis);
  const float position = Along(_content->anchoredPosition(), axis) + speed * seconds;
  const float overshoot = Overshoot(axis, position);
  // Raising to the power of the time makes the decay independent of the frame rate: 1000 units per
  // second become about 367 after half a second. Beyond an end it brakes much harder.
  speed *= overshoot == 0 ? std::pow(kGlide, seconds) : std::exp(-kBrakeRate * seconds);
  if (std::abs(speed) < kRestingSpeed) {
    speed = 0;
  }
  // What is out of range when it is first shown does not slide in.
  const bool springs = _elastic && _reported && std::abs(overshoot) > kRestingDistance;
  // From 100 beyond the end, about 50 are left after 0.05 seconds. Without springing the content
  // lands exactly on the end.
  const float left = springs ? overshoot * std::exp(-kSpringRate * seconds) : 0;
  MoveContent(axis, position - overshoot + left);
}

void ScrollView::OnLateUpdate() {
  stage().Get<Ui>().UpdateLayout();
  const float seconds = stage().realDeltaTime();
  if (_dragging && _reported && seconds > 0) {
    const Vec2 speed = (_content->anchoredPosition() - _reported->position) / seconds;
    // Follows the drag's speed gradually, by a third in a frame of 1/60 second, so one uneven
    // frame matters less and a pause before letting go takes the speed away.
    _velocity = Lerp(_velocity, speed, kSpeedFollowRate * seconds);
  }
  for (const Axis axis : kAxes) {
    if (!_dragging && Scrolls(axis)) {
      Coast(axis, seconds);
    }
  }
  const Shown shown{_content->anchoredPosition(), _content->size(), viewport().size()};
  // Stored before the signal goes out, so a listener that moves the content causes another report
  // in the next frame.
  if (std::exchange(_reported, shown) != shown) {
    onValueChanged.Emit(normalizedPosition());
  }
}

}  // namespace qx
