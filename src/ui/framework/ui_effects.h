// Effects that run for a while, or for as long as their node is shown.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

enum class PlayerUiEffectTrigger : std::int32_t;

// The extraction channel of the battle's interface.
class UiEffectShow : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // The channel shows for `duration` seconds from the last call; NONE hides it.
  void ShowEffect(PlayerUiEffectTrigger trigger);

 private:
  void ShowChannel(bool shown);

  Handle<Node> _channelAvatarEffect;
  Handle<Node> _channelBottleEffect;
  float _duration = 2;
  Tween _channelSequence;
};

// At each activation it grows in, and switches its node off `time` seconds later.
class UiEffectTimed : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  float time = 1;

 protected:
  void OnEnable() override;
  // The node that it scales may be another one, which lives on.
  void OnDestroy() override;

 private:
  OptionalHandle<Node> _scaleTransform;
  Curve _scaleCurve;
  Tween _tween;
};

// Turns its node by these Euler angles each second.
class ConstantRotation : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override { Tweens::Kill(&node()); }

 private:
  Vec3 _rotationPerSecond;
};

// Turns its node about its own `axis` at `speed` degrees a second, frame by frame, so that it
// follows the game's time scale and stops with a paused game.
class ConstantRotationOld : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  Vec3 _axis{0, 0, 1};
  float _speed = 0;
};

}  // namespace qx
