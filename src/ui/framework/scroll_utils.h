// Moves a scroll view so that one of its elements is in sight, or in the middle. Positions are
// normalized ones.
#pragma once

#include "engine/tween/tween.h"

namespace qx {

class RectTransform;
class ScrollView;

namespace ScrollUtils {

// No further than needed. Bounds are in the viewport's units.
Tween ScrollTo(ScrollView& view, RectTransform& targetElement, float duration);
Tween ScrollTo(ScrollView& view, const Rect& targetBounds, float duration);
Vec2 FindTargetScrollPosition(ScrollView& view, RectTransform& targetElement);
Vec2 FindTargetScrollPosition(ScrollView& view, const Rect& targetBounds);

Tween ScrollToCentral(ScrollView& view, RectTransform& targetElement, float duration);
void ScrollToCentralForce(ScrollView& view, RectTransform& targetElement);
Vec2 FindTargetScrollPositionCentral(ScrollView& view, RectTransform& targetElement);

// The nearest one above it, or null.
ScrollView* FindScrollInParents(const Node& element);

}  // namespace ScrollUtils
}  // namespace qx
