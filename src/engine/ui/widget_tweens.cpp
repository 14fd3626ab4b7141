/*
 * Builds tweens that read and write one value of a widget. Property turns a getter and a setter
 * into the two functions that To takes; where no fitting pair exists, the tween passes its own
 * lambdas. Each tween is handed to To with an owner, by which it can be ended.
 */
#include "engine/ui/widget_tweens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace qx::Tweens {
namespace {

// The lambdas hold `target` by reference, so the tween must end before the target does. `T` is
// deduced from the getter, the setter and `to` alike, so all three must agree on the type.
template <class Target, class T>
Tween Property(const Tracked& owner, Target& target, T (Target::*get)() const,
               void (Target::*set)(T), T to, float seconds) {
  return To(
      &owner, [&target, get] { return (target.*get)(); },
      [&target, set](T value) { (target.*set)(value); }, to, seconds);
}

}  // namespace

Tween Fade(CanvasGroup& group, float alpha, float seconds) {
  return Property(group, group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, alpha, seconds);
}

Tween Fade(Graphic& graphic, float alpha, float seconds) {
  // SetAlpha is inherited, so a pointer to it would name the base class and Property could not
  // deduce a single `Target`.
  return To(
      &graphic, [&graphic] { return graphic.alpha(); },
      [&graphic](float value) { graphic.SetAlpha(value); }, alpha, seconds);
}

Tween Fill(Image& image, float amount, float seconds) {
  return Property(image, image, &Image::fillAmount, &Image::SetFillAmount, amount, seconds);
}

Tween Slide(Slider& slider, float value, float seconds) {
  return Property(slider, slider, &Slider::value, &Slider::SetValue, value, seconds);
}

Tween Scroll(ScrollView& view, Vec2 normalizedPosition, float seconds) {
  return Property(view, view, &ScrollView::normalizedPosition, &ScrollView::SetNormalizedPosition,
                  normalizedPosition, seconds);
}

Tween AnchoredMove(RectTransform& rect, Vec2 position, float seconds) {
  return Property(rect.node(), rect, &RectTransform::anchoredPosition,
                  &RectTransform::SetAnchoredPosition, position, seconds);
}

Tween AnchoredMoveX(RectTransform& rect, float x, float seconds) {
  // Only x passes through this tween, so it holds no old y to write back.
  return To(
      &rect.node(), [&rect] { return rect.anchoredPosition().x; },
      [&rect](float value) { rect.SetAnchoredX(value); }, x, seconds);
}

Tween SizeDelta(RectTransform& rect, Vec2 delta, float seconds) {
  return Property(rect.node(), rect, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, delta,
                  seconds);
}

}  // namespace qx::Tweens
