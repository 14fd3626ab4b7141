/*
 * Works out normalized scroll positions from the bounds of an element, and applies them at once or
 * through a tween. Bringing into sight compares bounds in the viewport's space, while centring
 * measures in the content's space. The overloads that take an element settle its layout before
 * they read its bounds, since the result rests on its final size and place.
 */
#include "ui/framework/scroll_utils.h"

#include "engine/ui/scroll_view.h"
#include "engine/ui/widget_tweens.h"
#include "ui/framework/transform_extensions.h"

namespace qx::ScrollUtils {
namespace {

constexpr float kTolerance = 0.5f;

Rect SettledBounds(RectTransform& element, const RectTransform& space) {
  TransformExtensions::SettleLayout(element);
  return TransformExtensions::GetRelativeBounds(element, space);
}

// The distance that the normalized range from 0 to 1 stands for: content of 1000 in a viewport of
// 400 gives 600. Content that does not exceed the viewport gives 1, so that callers can divide by
// it.
float Travel(const ScrollView& view, Axis axis) {
  return std::max(Along(view.content().size() - view.viewport().size(), axis), 1.0f);
}

bool Encloses(const Rect& outer, const Rect& inner) {
  const Vec2 low = outer.min() - inner.min();
  const Vec2 high = inner.max() - outer.max();
  // The largest overhang of the four sides, negative where there is room to spare. Sticking out by
  // 0.3 still counts as enclosed, by 0.5 no longer.
  return std::max({low.x, low.y, high.x, high.y}) < kTolerance;
}

}  // namespace

Vec2 FindTargetScrollPosition(ScrollView& view, const Rect& targetBounds) {
  const Rect window = TransformExtensions::GetLocalBounds(view.viewport());
  Vec2 position = view.normalizedPosition();
  if (Encloses(window, targetBounds)) {
    return position;
  }
  for (const Axis axis : kAxes) {
    const float beyond = Along(targetBounds.max() - window.max(), axis);
    const float shift = beyond > 0 ? beyond : Along(targetBounds.min() - window.min(), axis);
    // A shift of 120 over a travel of 600 moves the position by 0.2. The clamp stops at the ends
    // of the content.
    Along(position, axis) = Clamp01(Along(position, axis) + shift / Travel(view, axis));
  }
  return position;
}

Vec2 FindTargetScrollPosition(ScrollView& view, RectTransform& targetElement) {
  return FindTargetScrollPosition(view, SettledBounds(targetElement, view.viewport()));
}

Tween ScrollTo(ScrollView& view, const Rect& targetBounds, float duration) {
  const Vec2 from = view.normalizedPosition();
  const Vec2 to = FindTargetScrollPosition(view, targetBounds);
  const bool there = Approximately(from.x, to.x) && Approximately(from.y, to.y);
  // The caller gets a tween even when there is nowhere to go, but one that takes no time.
  return Tweens::Scroll(view, to, there ? 0 : duration);
}

Tween ScrollTo(ScrollView& view, RectTransform& targetElement, float duration) {
  return ScrollTo(view, SettledBounds(targetElement, view.viewport()), duration);
}

Vec2 FindTargetScrollPositionCentral(ScrollView& view, RectTransform& targetElement) {
  const Vec2 center = SettledBounds(targetElement, view.content()).center();
  // Where the viewport's low corner must lie. With content of 1000, a viewport of 400 and a centre
  // at 700, it is 500, and 500 / 600 gives 0.83. A centre at 100 gives -100, clamped to 0: near an
  // end the element stays off the middle.
  const Vec2 offset = center - view.content().rect().min() - view.viewport().size() / 2;
  return {Clamp01(offset.x / Travel(view, Axis::X)), Clamp01(offset.y / Travel(view, Axis::Y))};
}

Tween ScrollToCentral(ScrollView& view, RectTransform& targetElement, float duration) {
  return Tweens::Scroll(view, FindTargetScrollPositionCentral(view, targetElement), duration);
}

void ScrollToCentralForce(ScrollView& view, RectTransform& targetElement) {
  view.SetNormalizedPosition(FindTargetScrollPositionCentral(view, targetElement));
}

ScrollView* FindScrollInParents(const Node& element) {
  // Starts at the parent, so that a scroll view asked about itself gives the one around it.
  return element.parent() ? element.parent()->GetInParents<ScrollView>() : nullptr;
}

}  // namespace qx::ScrollUtils
