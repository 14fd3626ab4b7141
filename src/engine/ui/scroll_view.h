// A window onto a larger rectangle, moved by dragging and by the wheel. It coasts on after a drag
// and springs back from beyond its ends. Switched off, it stands still.
#pragma once

#include "engine/base/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace qx {

class ScrollView : public Widget, public IDragHandler {
 public:
  // Units for each notch.
  static constexpr float kWheelStep = 160;

  void BindFields(FieldBinder& fields) override;

  bool horizontal() const { return _horizontal; }
  bool vertical() const { return _vertical; }
  // Code may move the content by its anchored position.
  RectTransform& content() const { return *_content; }
  // The content's parent, which clips it.
  RectTransform& viewport() const { return *_content->parentRect(); }

  // From 0 to 1: x is 0 at the left end, y is 0 at the bottom and 1 at the top.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void SetHorizontalPosition(float x) { SetNormalizedPosition(Axis::X, x); }
  void SetVerticalPosition(float y) { SetNormalizedPosition(Axis::Y, y); }
  void StopMovement() { _velocity = {}; }

  // With the normalized position, late in its first frame and in each in which the content was
  // moved or either size changed, by whomever.
  Signal<Vec2> onValueChanged;

  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  bool OnWheel(float notches) override;

 protected:
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  // The content's anchored positions at the normalized positions 1 and 0.
  struct Range {
    float low;
    float high;
  };
  struct Shown {
    Vec2 position;
    Vec2 contentSize;
    Vec2 viewSize;

    bool operator==(const Shown&) const = default;
  };

  bool Scrolls(Axis axis) const { return axis == Axis::X ? _horizontal : _vertical; }
  Range RangeOf(Axis axis) const;
  float Overshoot(Axis axis, float position) const;
  void MoveContent(Axis axis, float position);
  void SetNormalizedPosition(Axis axis, float share);
  void Coast(Axis axis, float seconds);

  Handle<RectTransform> _content;
  bool _horizontal = false;
  bool _vertical = true;
  bool _elastic = true;

  bool _dragging = false;
  Vec2 _dragPointerStart;
  Vec2 _dragContentStart;
  Vec2 _velocity;
  std::optional<Shown> _reported;
};

}  // namespace qx
