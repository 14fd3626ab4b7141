// The behaviours of effect templates. An effect comes from its template's pool, is placed by
// `EffectSystem` and returns itself to the pool: when its particles are gone, when its time is up,
// or when the view that carries it goes.
#pragma once

#include "battle/view/view.h"
#include "engine/tween/tween.h"

namespace qx {

class ParticleSystem;

class Effect : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Shows the entity's tier and stands at its `pos`.
  virtual void Init(GameEntity& entity);
  // Stops the effect's own animations.
  virtual void Clear() {}

  // Copies that are shown at present, by the hash of their template's name.
  static int LiveCount(std::int32_t countId);
  // Takes every effect below `view` back to its pool, so that the view's next user shows none.
  static void ReleaseAllBelow(Node& view);

  int maxCount = 10;  // copies that may show at once

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Clear(); }

  void ReturnToPool(float delay = 0);

 private:
  std::int32_t CountId();

  Nodes _tierObjects;
  std::int32_t _countId = 0;
};

// Ends when its particles have all died.
class EffectAnimator : public Effect {
 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine AwaitParticles();

  Handle<ParticleSystem> _ps;
  bool _despawn = false;
};

// Lives `time` seconds, while it may grow in and fly to the entity's `ToPosition`.
class EffectTimed : public Effect {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(GameEntity& entity) override;
  void Clear() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  OptionalHandle<Node> _scaleTransform, _moveTransform, _rotateTransform;
  Curve _scaleCurve, _moveCurve;
  float _time = 1;

  Tween _tween, _scaleTween, _moveTween;
  Vec3 _flightFrom, _flightTo;
};

}  // namespace qx
