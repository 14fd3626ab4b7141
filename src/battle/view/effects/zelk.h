// Small helpers that effect and view templates put on their nodes: calls made after a delay or a
// tap, lines and stretches that follow moving nodes, a growing crack, and scattered sprites. No
// code calls them; animations and other helpers' calls do.
#pragma once

#include "battle/view/effects/event_list.h"
#include "engine/render/sprite.h"
#include "engine/render/tintable.h"
#include "engine/ui/pointer.h"

namespace qx {

class LineRenderer;
class SpriteRenderer;

namespace Zelk {

// Makes its calls `delay` seconds after `zAction`, or after each activation with `PlayOnAwake`.
class DelayEvent : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void zAction();
  void Call() const { Invoke(_action); }

 protected:
  void OnEnable() override;

 private:
  Routine DelayCall(float delay);

  bool _PlayOnAwake = false;
  float _delay = 0;
  EventList _action;
};

// Several delayed calls, started by their place in the list or by their key.
class DelayEvents : public Behaviour {
 public:
  struct Action {
    void BindFields(FieldBinder& fields);
    Routine DelayCall() const;

    std::string key;
    float delay = 0;
    EventList action;
  };

  void BindFields(FieldBinder& fields) override;
  void zActionInt(int actionID);
  void zActionString(const std::string& actionKey);
  // The first with that key, or -1.
  int FindIdByStringKey(const std::string& actionKey) const;

 private:
  List<Action> _actions;
};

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

// Draws its line through the nodes, wherever they are.
class LineController : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  Handle<LineRenderer> _line;
  List<Handle<Node>> _points;
};

// Stretches its node's depth to reach `lookTo`.
class ScaleByDistance : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  Handle<Node> _lookTo;
  float _multiplicator = 1;
};

// Keeps its node at a point of `target`'s own space, shifted in the world's.
class CopyPositionWithWorldOffset : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  OptionalHandle<Node> _target;
  Vec3 _localPosOffset, _worldOffset;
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

// At each activation gives each renderer one of `sprites`, flipped at random, and turns them by
// steps drawn from `angleStep`, one after another. The draws are for the look only.
class RandomSpriteAndRotation : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnEnable() override;

 private:
  List<Sprite> _sprites;
  Vec2 _angleStep;
  List<Handle<SpriteRenderer>> _sRenderer;
};

}  // namespace Zelk
}  // namespace qx
