// Tweens of widgets. Those of a rectangle belong to its node, like moves and scales, and end with
// `Tweens::Kill(&rect.node())`; the others belong to the widget: `Tweens::Kill(&group)`.
#pragma once

#include "engine/tween/tween.h"

namespace qx {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollView;
class Slider;

namespace Tweens {

Tween Fade(CanvasGroup& group, float alpha, float seconds);
Tween Fade(Graphic& graphic, float alpha, float seconds);
Tween Fill(Image& image, float amount, float seconds);
Tween Slide(Slider& slider, float value, float seconds);
Tween Scroll(ScrollView& view, Vec2 normalizedPosition, float seconds);

Tween AnchoredMove(RectTransform& rect, Vec2 position, float seconds);
Tween AnchoredMoveX(RectTransform& rect, float x, float seconds);
Tween SizeDelta(RectTransform& rect, Vec2 delta, float seconds);

}  // namespace Tweens
}  // namespace qx
