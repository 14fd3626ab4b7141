// Helpers that effect templates put on their nodes: calls made a while after an activation, a tap
// or another helper's call, a line through moving points, nodes that stretch toward or follow
// another, a crack that grows toward its point, and sprites scattered at random. No code calls
// them; templates and clips drive them.
#pragma once

#include "battle/view/effects/event_list.h"
#include "engine/math/random.h"
#include "engine/render/tintable.h"
#include "engine/ui/pointer.h"

namespace qx {

class LineRenderer;
class SpriteRenderer;

namespace Zelk {

// Makes its calls `delay` seconds after each `zAction`, and after each activation with
// `PlayOnAwake`. Every start waits on its own.
class DelayEvent : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void zAction() { StartRoutine(DelayCall(_delay)); }
  void Call() const { Invoke(_action); }

  bool PlayOnAwake = false;

 protected:
  void OnEnable() override;

 private:
  Routine DelayCall(float delay);

  float _delay = 0;
  EventList _action;
};

// Calls that wait each for its own delay, started by their index or by their key.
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
  // The first entry of that key, or -1.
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

// Draws its line through the world positions of `points`, in their order, after every frame.
class LineController : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  Handle<LineRenderer> _line;
  List<Handle<Node>> _points;
};

// Stretches its node's depth to its distance from `lookTo`, times `multiplicator`.
class ScaleByDistance : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  Handle<Node> _lookTo;
  float _multiplicator = 1;
};

// Keeps its node at a point of `target`, which turns and scales with it, shifted by a fixed step
// in the world.
class CopyPositionWithWorldOffset : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  OptionalHandle<Node> _target;
  Vec3 _localPosOffset;
  Vec3 _worldOffset;
};

}  // namespace Zelk

// At each activation gives every renderer of `sRenderer` one of `sprites`, flipped at random, and
// turns each one further than the last by a step drawn from `angleStep`. Only looks: it draws from
// a generator of its own, never from the battle's or the game's.
class zelk_RandomSpriteAndRotation : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Random _random;
  List<Sprite> _sprites;
  Vec2 _angleStep;                          // the least and the greatest step, in degrees
  List<Handle<SpriteRenderer>> _sRenderer;  // one that has gone still takes its step
};

}  // namespace qx
