/*
 * Drives four effects, three through tweens and one by turning its node in each late update. The
 * two that end by themselves keep their timer and kill it before they start another, so a restart
 * gets its full time.
 */
#include "ui/framework/ui_effects.h"

#include "ecs/progress/progress_components.h"
#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(UiEffectShow);
QX_FIELDS(UiEffectShow, Behaviour, _channelAvatarEffect, _channelBottleEffect, _duration);

void UiEffectShow::ShowEffect(PlayerUiEffectTrigger trigger) {
  if (trigger == PlayerUiEffectTrigger::NONE) {
    ShowChannel(false);
  } else if (trigger == PlayerUiEffectTrigger::EXTRACTION_CHANNEL) {
    ShowChannel(true);
    // With the default duration of 2, a second call after 1.5 seconds would otherwise be hidden by
    // the first timer only 0.5 seconds later.
    _channelSequence.Kill();
    _channelSequence = Tweens::Timer(this, _duration, [this] { ShowChannel(false); });
  }
}

void UiEffectShow::ShowChannel(bool shown) {
  _channelAvatarEffect->SetActive(shown);
  _channelBottleEffect->SetActive(shown);
}

QX_BEHAVIOUR(UiEffectTimed);
QX_FIELDS(UiEffectTimed, Behaviour, _scaleTransform, _scaleCurve, time);

void UiEffectTimed::OnEnable() {
  _tween.Kill();
  _tween = Tweens::Timer(this, time, [this] { SetActive(false); });
  if (_scaleTransform) {
    // A scaling left from an earlier activation would work against the reset to 0 and the new
    // growth.
    Tweens::Kill(_scaleTransform.get());
    _scaleTransform->SetLocalScale(0);
    Tweens::Scale(*_scaleTransform, 1, time).SetEase(_scaleCurve);
  }
}

void UiEffectTimed::OnDestroy() {
  if (_scaleTransform) {
    Tweens::Kill(_scaleTransform.get());
  }
}

QX_BEHAVIOUR(ConstantRotation);
QX_FIELDS(ConstantRotation, Behaviour, _rotationPerSecond);

void ConstantRotation::OnEnable() {
  // Each loop turns for one second and adds to the last: 90 degrees a second leads to 90, 180, 270
  // and on. Linear easing keeps the speed even across the loops.
  Tweens::RotateBy(node(), _rotationPerSecond, 1)
      .SetEase(Ease::Linear)
      .SetLoops(Tween::kForever, LoopType::Incremental);
}

QX_BEHAVIOUR(ConstantRotationOld);
QX_FIELDS(ConstantRotationOld, Behaviour, _axis, _speed);

void ConstantRotationOld::OnLateUpdate() {
  const Vec3 turn = _axis.normalized() * (_speed * stage().deltaTime());
  // Multiplying on the right turns about the node's own axis. The axis is normalized, so its
  // length does not change the speed: 90 degrees a second over a 0.02 second frame is 1.8 degrees.
  node().SetLocalRotation(node().localRotation() * Quat::Euler(turn));
}

}  // namespace qx
