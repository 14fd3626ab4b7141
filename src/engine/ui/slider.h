// A value between two bounds, shown from left to right and set by dragging.
#pragma once

#include "engine/ui/button.h"

namespace qx {

class Image;

class Slider : public Control, public IDragHandler {
 public:
  void BindFields(FieldBinder& fields) override;

  float value() const { return _value; }
  // Reports only a real change.
  void SetValue(float value);
  void SetValueSilently(float value);

  Signal<float> onValueChanged;

  void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
  void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnDrag(const PointerEvent& event) override;

 protected:
  void OnCreate() override { SetValueSilently(_value); }

 private:
  OptionalHandle<Image> _fill;
  OptionalHandle<RectTransform> _knob;  // travels along its parent
  float _value = 0;
  float _min = 0;
  float _max = 1;
  bool _wholeNumbers = false;
};

}  // namespace qx
