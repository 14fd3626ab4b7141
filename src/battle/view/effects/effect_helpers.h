// Helpers that effect templates put on their nodes: calls made a while after each activation or at
// a tap, and a crack that grows toward its point. No code calls them; templates and clips drive
// them.
#pragma once

#include "battle/view/effects/event_list.h"
#include "engine/render/tintable.h"
#include "engine/ui/pointer.h"

namespace qx {

class SpriteRenderer;

namespace Zelk {

// Makes its calls `delay` seconds after each activation.
class OnEnableDelayEvent : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Action() const { Invoke(_action); }

 protected:
  void OnEnable() override;

 private:
  Routine DelayAction(float delay);

  float _delay = 0;
  EventList _action;
};

class OnClick : public Behaviour, public IPointerHandler {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnPointerDown(const PointerEvent&) override { Invoke(_doOnClick); }

 private:
  EventList _doOnClick;
};

// Points its node at `growToPoint`, and lengthens its sprite toward it as `progress` goes to 1.
// A clip's `progress` track moves it.
class CrackLineGrow : public Behaviour, public Progressive {
 public:
  // The sprite's length at `progress` 1, for each unit of distance.
  static constexpr float kLengthPerUnit = 3.9f;

  void BindFields(FieldBinder& fields) override;
  void SetProgress(float value) override { progress = value; }

  Vec3 growToPoint;
  float progress = 0;

 protected:
  void OnLateUpdate() override;

 private:
  OptionalHandle<SpriteRenderer> _spriteRenderer;
};

}  // namespace Zelk
}  // namespace qx
