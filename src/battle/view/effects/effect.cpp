/*
 * Runs battle effects that come from a pool and go back to it by themselves. The base class places
 * an effect and counts the enabled ones by name; one subclass returns when its particles have
 * died, the other when its main tween completes. Copies are reused, so OnEnable and Init must
 * reset whatever the last use left behind.
 */
#include "battle/view/effects/effect.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/anim/particle_system.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"

namespace qx {
namespace {

constexpr float kAliveCheckSeconds = 0.5f;
// Leaves the view that took it away time to finish its own frame.
constexpr float kOrphanDespawnSeconds = 0.01f;

// One table for all effects, keyed by the hash of the node's name.
std::unordered_map<std::int32_t, int>& EffectCounts() {
  static std::unordered_map<std::int32_t, int> counts;
  return counts;
}

}  // namespace

QX_BEHAVIOUR(Effect);
QX_FIELDS(Effect, Behaviour, maxCount, _tierObjects);

int Effect::LiveCount(std::int32_t countId) {
  const auto found = EffectCounts().find(countId);
  return found == EffectCounts().end() ? 0 : found->second;
}

void Effect::ReleaseAllBelow(Node& view) {
  for (Effect* effect : view.GetAllInChildren<Effect>()) {
    // An effect on the view's own node is part of that view and stays with it.
    if (&effect->node() != &view) {
      effect->ReturnToPool();
    }
  }
}

std::int32_t Effect::CountId() {
  // 0 stands for "not worked out yet". The id is then kept, so OnEnable and OnDisable count under
  // the same key even if the node is renamed between them.
  if (_countId == 0) {
    _countId = StringHash(node().name());
  }
  return _countId;
}

void Effect::OnEnable() {
  ++EffectCounts()[CountId()];
}

void Effect::OnDisable() {
  auto& counts = EffectCounts();
  // Erases the entry at zero, so the table holds just the kinds that are showing; LiveCount reads
  // a missing entry as 0.
  if (const auto found = counts.find(CountId()); found != counts.end() && --found->second <= 0) {
    counts.erase(found);
  }
}

void Effect::Init(GameEntity& entity) {
  // With fewer than two looks there is nothing to choose, and the node stays as it is.
  if (entity.hasTier() && _tierObjects.size() >= 2) {
    ShowOnly(_tierObjects, TierIndex(_tierObjects, entity));
  }
  const Vec2 pos = entity.effect().pos;
  node().SetLocalPosition({pos.x, pos.y, 0});
  node().SetLocalRotation({});
}

void Effect::ReturnToPool(float delay) {
  stage().pools().Despawn(node(), delay);
}

QX_BEHAVIOUR(EffectAnimator);

void EffectAnimator::OnCreate() {
  Effect::OnCreate();
  _ps = node().GetInChildren<ParticleSystem>();
}

void EffectAnimator::OnEnable() {
  Effect::OnEnable();
  _despawn = false;
  StartRoutine(AwaitParticles());
}

Routine EffectAnimator::AwaitParticles() {
  if (!_ps) {
    // Without particles nothing here ends the effect; it goes back once something else disables
    // it.
    co_return;
  }
  // Waits before the first check, which gives the particles time to start. Checks come every half
  // second, so particles that die after 1.2 seconds are noticed at about 1.5.
  do {
    co_await Seconds(kAliveCheckSeconds);
  } while (_ps && _ps->IsAlive());
  // Set before the return, so that OnDisable sees it as already under way and doesn't ask for a
  // second one.
  _despawn = true;
  ReturnToPool();
}

// Hidden with the view that carried it: it goes back to its own pool.
void EffectAnimator::OnDisable() {
  Effect::OnDisable();
  if (!_despawn && !node().isDestroyed()) {
    _despawn = true;
    ReturnToPool(kOrphanDespawnSeconds);
  }
}

QX_BEHAVIOUR(EffectTimed);
QX_FIELDS(EffectTimed, Effect, _scaleTransform, _moveTransform, _rotateTransform, _scaleCurve,
          _moveCurve, _time);

// The tweens are made once, and rest at their end until `Init` restarts them.
void EffectTimed::OnCreate() {
  Effect::OnCreate();
  _tween = Tweens::Progress(this, _time, {}, {}).KeepAlive();
  _tween.Complete();
  // Attached only after Complete, or the new copy would be sent to the pool while still being
  // created.
  _tween.OnComplete([this] { ReturnToPool(); });
  if (_scaleTransform) {
    _scaleTween =
        Tweens::Progress(this, _time, {}, [this](float t) { _scaleTransform->SetLocalScale(t); })
            .SetEase(_scaleCurve)
            .KeepAlive();
    _scaleTween.Complete();
  }
  if (_moveTransform) {
    _moveTween =
        Tweens::Progress(this, _time, {},
                         [this](float t) {
                           _moveTransform->SetPosition(LerpUnclamped(_flightFrom, _flightTo, t));
                         })
            .SetEase(_moveCurve)
            .KeepAlive();
    // Both ends of the flight are the node's present position, so completing the tween leaves it
    // where it stands.
    _flightTo = _moveTransform->position();
    _flightFrom = _flightTo;
    _moveTween.Complete();
  }
}

void EffectTimed::Init(GameEntity& entity) {
  Effect::Init(entity);
  // A copy from the pool must not keep its last user's pace.
  _tween.SetTimeScale(entity.hasEffectTimeScale() ? entity.effectTimeScale().value : 1);
  _tween.Restart();
  if (_scaleTransform) {
    _scaleTransform->SetLocalScale(0.0f);
    _scaleTween.Restart();
  }
  if (_moveTransform && entity.hasToPosition()) {
    const Vec2 to = entity.toPosition().value;
    // Back to the effect's own origin, then read as a position for the flight's start.
    // Effect::Init must have placed the node by now.
    _moveTransform->SetLocalPosition({});
    _flightFrom = _moveTransform->position();
    _flightTo = {to.x, to.y, 0};
    _moveTween.Restart();
    if (_rotateTransform) {
      const Vec2 way = (to - entity.effect().pos).normalized();
      // Turns a picture that points up along the way: (0, 1) gives 0 degrees, (1, 0) gives -90.
      _rotateTransform->SetLocalAngle(std::atan2(-way.x, way.y) * 180 / std::numbers::pi_v<float>);
    }
  }
}

// Returned to the pool, or hidden: it waits for the next `Init`.
void EffectTimed::OnDisable() {
  Effect::OnDisable();
  for (const Tween& tween : {_tween, _scaleTween, _moveTween}) {
    tween.Pause();
  }
}

// Ends for good the tweens that KeepAlive holds past their completion. Their callbacks use this
// object, and Init can't restart them afterwards.
void EffectTimed::Clear() {
  for (const Tween& tween : {_tween, _scaleTween, _moveTween}) {
    tween.Kill();
  }
}

}  // namespace qx
