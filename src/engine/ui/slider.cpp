/*
 * Keeps a value within its bounds and shows it as a fill amount and as the knob's horizontal
 * anchors; a press or drag turns the pointer's place on the track back into a value.
 */
#include "engine/ui/slider.h"

#include "engine/math/scalar.h"
#include "engine/ui/image.h"

namespace qx {

QX_BEHAVIOUR(Slider);
QX_FIELDS(Slider, Control, _fill, _knob, _value, _min, _max, _wholeNumbers);

void Slider::SetValue(float value) {
  const float before = _value;
  SetValueSilently(value);
  if (_value != before) {
    onValueChanged.Emit(_value);
  }
}

void Slider::SetValueSilently(float value) {
  // Rounding comes first so the bounds still hold: with a maximum of 2.5, 2.6 rounds to 3 and ends
  // at 2.5.
  _value = Clamp(_wholeNumbers ? Round(value) : value, _min, _max);
  const float share = InverseLerp(_min, _max, _value);
  if (_fill) {
    _fill->SetFillAmount(share);
  }
  if (_knob) {
    _knob->SetAnchors({share, _knob->anchorMin().y}, {share, _knob->anchorMax().y});
  }
}

void Slider::OnDrag(const PointerEvent& event) {
  if (isUsable()) {
    const RectTransform& track = _knob ? *_knob->parentRect() : transform();
    const float x = track.ScreenToLocal(event.position).x;
    SetValue(Lerp(_min, _max, InverseLerp(track.rect().x, track.rect().max().x, x)));
  }
}

}  // namespace qx
