/*
 * Gives template nodes their delayed calls and their frame-by-frame following. `zAction`, an
 * activation or a key starts a routine, which waits and then runs its event list; those events may
 * in turn start further waits on other nodes. The line, stretch, follow and crack helpers instead
 * recompute their result in `OnLateUpdate` from current positions, so they need no notice when a
 * target moves. Sprites are scattered once per activation.
 */
#include "battle/view/effects/zelk.h"

#include <cmath>
#include <numbers>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/stage.h"

namespace qx::Zelk {
namespace {

constexpr char kNoSuchKey[] = "Эвент с таким Key не найден.";
constexpr char kNoSuchIndex[] = "Превышен рзамер листа actions.";

}  // namespace

QX_BEHAVIOUR(DelayEvent);
QX_FIELDS(DelayEvent, Behaviour, _PlayOnAwake, _delay, _action);

void DelayEvent::OnEnable() {
  if (_PlayOnAwake) {
    zAction();
  }
}

void DelayEvent::zAction() {
  StartRoutine(DelayCall(_delay));
}

// Waits run side by side: two `zAction` calls lead to two rounds of `Call`.
Routine DelayEvent::DelayCall(float delay) {
  co_await Seconds(delay);
  Call();
}

void DelayEvents::Action::BindFields(FieldBinder& fields) {
  QX_BIND(fields, key, delay, action);
}

// The entry outlives the routine, which ends with the behaviour that holds the list.
Routine DelayEvents::Action::DelayCall() const {
  co_await Seconds(delay);
  // Read only now, through the entry itself, so `_actions` must not be rearranged while a wait
  // runs.
  Invoke(action);
}

QX_BEHAVIOUR(DelayEvents);
QX_FIELDS(DelayEvents, Behaviour, _actions);

// Keys may repeat, but the first match wins: for "a", "b", "b" the key "b" gives 1, and the last
// entry can be started only by its index.
int DelayEvents::FindIdByStringKey(const std::string& actionKey) const {
  for (int i = 0; i < std::ssize(_actions); ++i) {
    if (_actions[i].key == actionKey) {
      return i;
    }
  }
  Log::Debug(kNoSuchKey);
  return -1;
}

void DelayEvents::zActionInt(int actionID) {
  if (!_actions.hasIndex(actionID)) {
    Log::Debug(kNoSuchIndex);
    return;
  }
  StartRoutine(_actions[actionID].DelayCall());
}

void DelayEvents::zActionString(const std::string& actionKey) {
  // The search has logged a missing key by now; passing -1 on would log it once more as an index
  // out of range.
  if (const int id = FindIdByStringKey(actionKey); id != -1) {
    zActionInt(id);
  }
}

QX_BEHAVIOUR(OnEnableDelayEvent);
QX_FIELDS(OnEnableDelayEvent, Behaviour, _delay, _action);

void OnEnableDelayEvent::OnEnable() {
  StartRoutine(DelayAction(_delay));
}

Routine OnEnableDelayEvent::DelayAction(float delay) {
  co_await Seconds(delay);
  Action();
}

QX_BEHAVIOUR(OnClick);
QX_FIELDS(OnClick, Behaviour, _doOnClick);

QX_BEHAVIOUR(LineController);
QX_FIELDS(LineController, Behaviour, _line, _points);

void LineController::OnLateUpdate() {
  auto& positions = _line->points;
  // Emptied first, or each frame would add its points to those of the last one.
  positions.clear();
  for (const Handle<Node>& point : _points) {
    positions.push_back(point->position());
  }
}

QX_BEHAVIOUR(ScaleByDistance);
QX_FIELDS(ScaleByDistance, Behaviour, _lookTo, _multiplicator);

void ScaleByDistance::OnLateUpdate() {
  Vec3 scale = node().localScale();
  // Replaces the depth instead of multiplying it, so the stretch does not build up from frame to
  // frame. At distance 6 and multiplicator 0.5 it is 3.
  scale.z = Distance(_lookTo->position(), node().position()) * _multiplicator;
  node().SetLocalScale(scale);
}

QX_BEHAVIOUR(CopyPositionWithWorldOffset);
QX_FIELDS(CopyPositionWithWorldOffset, Behaviour, _target, _localPosOffset, _worldOffset);

void CopyPositionWithWorldOffset::OnLateUpdate() {
  if (_target) {
    // With the target unturned at the origin and scaled by 2, a local offset of (1, 0, 0) and a
    // world offset of (0, 1, 0) give (2, 1, 0).
    node().SetPosition(_target->localToWorld().MapPoint(_localPosOffset) + _worldOffset);
  }
}

QX_BEHAVIOUR(CrackLineGrow);
QX_FIELDS(CrackLineGrow, Behaviour, _spriteRenderer, growToPoint, progress);

void CrackLineGrow::OnLateUpdate() {
  const Vec3 way = growToPoint - node().position();
  // Taken from x and y only, in degrees: a way of (1, 1) turns the node by 45.
  node().SetRotation(Quat::AboutZ(std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float>));
  if (_spriteRenderer) {
    const float reach = Vec2{way.x, way.y}.magnitude();
    // The height is passed back unchanged, so the crack grows in length alone; a reach of 2 at
    // full progress gives 7.8.
    _spriteRenderer->SetSize({reach * progress * kLengthPerUnit, _spriteRenderer->size().y});
  }
}

QX_BEHAVIOUR(RandomSpriteAndRotation);
QX_FIELDS(RandomSpriteAndRotation, Behaviour, _sprites, _angleStep, _sRenderer);

void RandomSpriteAndRotation::OnEnable() {
  // This is the stage's generator, which `EffectText` draws from as well, so an activation moves
  // its sequence on. A live renderer takes four draws, or three without sprites; one that has gone
  // takes one.
  Random& random = stage().Get<Random>();
  float angle = 0;
  for (const Handle<SpriteRenderer>& renderer : _sRenderer) {
    // Drawn before the check below, so a renderer that has gone leaves a gap in the fan and the
    // later ones still turn past it.
    angle += random.Range(_angleStep.x, _angleStep.y);
    if (!renderer) {
      continue;
    }
    // Without sprites each keeps its own.
    if (!_sprites.empty()) {
      // The cast keeps both bounds integers. The upper one has to be exclusive for the index to
      // fit: three sprites allow 0 to 2.
      renderer->SetSprite(_sprites[random.Range(0, static_cast<int>(_sprites.size()))]);
    }
    renderer->flipX = random.Range(0.0f, 1.0f) >= 0.5f;
    renderer->flipY = random.Range(0.0f, 1.0f) >= 0.5f;
    renderer->node().SetLocalAngle(angle);
  }
}

}  // namespace qx::Zelk
