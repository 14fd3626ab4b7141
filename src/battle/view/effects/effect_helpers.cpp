/*
 * Runs lists of calls after a wait, and keeps nodes, lines and sprites matched to moving targets.
 * The delayed helpers start a routine that sleeps and then hands its event list to `Invoke`; a
 * Delay event in that list can start another helper's wait, so steps can be chained. The following
 * helpers keep no result of their own between frames: `OnLateUpdate` works the pose, size or
 * points out again from where the nodes are now. The random sprites are chosen at activation and
 * then left alone.
 */
#include "battle/view/effects/effect_helpers.h"

#include <cmath>
#include <numbers>

#include "engine/base/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/stage.h"

namespace qx {
namespace Zelk {

QX_BEHAVIOUR(DelayEvent);
QX_FIELDS(DelayEvent, Behaviour, PlayOnAwake, _delay, _action);

void DelayEvent::OnEnable() {
  if (PlayOnAwake) {
    zAction();
  }
}

// A later start does not cancel this one: with a delay of 0.5, starts at 0 and 0.1 seconds make
// the calls at 0.5 and again at 0.6.
Routine DelayEvent::DelayCall(float delay) {
  co_await Seconds(delay);
  Call();
}

QX_BEHAVIOUR(DelayEvents);
QX_FIELDS(DelayEvents, Behaviour, _actions);

void DelayEvents::Action::BindFields(FieldBinder& fields) {
  QX_BIND(fields, key, delay, action);
}

// The routine works on the entry itself, not on a copy, and reads `action` after the wait, so
// `_actions` must keep its entries in place meanwhile.
Routine DelayEvents::Action::DelayCall() const {
  co_await Seconds(delay);
  Invoke(action);
}

void DelayEvents::zActionInt(int actionID) {
  if (!_actions.hasIndex(actionID)) {
    Log::Debug("Превышен рзамер листа actions.");
    return;
  }
  StartRoutine(_actions[actionID].DelayCall());
}

void DelayEvents::zActionString(const std::string& actionKey) {
  // Stopping at -1 keeps an unknown key, already logged by the search, from being logged again as
  // a bad index.
  if (const int id = FindIdByStringKey(actionKey); id != -1) {
    zActionInt(id);
  }
}

int DelayEvents::FindIdByStringKey(const std::string& actionKey) const {
  const int id = _actions.FindIndex([&](const Action& entry) { return entry.key == actionKey; });
  if (id < 0) {
    Log::Debug("Эвент с таким Key не найден.");
    return -1;
  }
  return id;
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

QX_BEHAVIOUR(CrackLineGrow);
QX_FIELDS(CrackLineGrow, Behaviour, _spriteRenderer, growToPoint, progress);

void CrackLineGrow::OnLateUpdate() {
  const Vec3 way = growToPoint - node().position();
  // `atan2` gives radians from the x axis, turned here into degrees: a way of (0, 2) gives 90. The
  // sprite must therefore lie along its node's own x axis.
  node().SetRotation(Quat::AboutZ(std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float>));
  if (_spriteRenderer) {
    // Depth is left out of the length. A way of (3, 4) has a reach of 5, so at `progress` 0.5 the
    // sprite is 5 * 0.5 * 3.9 = 9.75 long.
    const float reach = Vec2{way.x, way.y}.magnitude();
    _spriteRenderer->SetSize({reach * progress * kLengthPerUnit, _spriteRenderer->size().y});
  }
}

QX_BEHAVIOUR(LineController);
QX_FIELDS(LineController, Behaviour, _line, _points);

void LineController::OnLateUpdate() {
  LineRenderer& line = *_line;
  line.points.clear();
  // A line that is not drawn in the world takes its points in its own node's space.
  const Affine toLine = line.worldSpace ? Affine{} : line.node().localToWorld().inverse();
  for (const Handle<Node>& point : _points) {
    line.points.push_back(toLine.MapPoint(point->position()));
  }
}

QX_BEHAVIOUR(ScaleByDistance);
QX_FIELDS(ScaleByDistance, Behaviour, _lookTo, _multiplicator);

void ScaleByDistance::OnLateUpdate() {
  const Vec3 scale = node().localScale();
  // Only z changes: a distance of 4 with a multiplicator of 0.5 gives a depth of 2.
  node().SetLocalScale(
      {scale.x, scale.y, Distance(_lookTo->position(), node().position()) * _multiplicator});
}

QX_BEHAVIOUR(CopyPositionWithWorldOffset);
QX_FIELDS(CopyPositionWithWorldOffset, Behaviour, _target, _localPosOffset, _worldOffset);

void CopyPositionWithWorldOffset::OnLateUpdate() {
  if (_target) {
    // The world offset is added after the mapping, so the target's turn and scale do not touch it.
    node().SetPosition(_target->localToWorld().MapPoint(_localPosOffset) + _worldOffset);
  }
}

}  // namespace Zelk

QX_BEHAVIOUR(zelk_RandomSpriteAndRotation);
QX_FIELDS(zelk_RandomSpriteAndRotation, Behaviour, _sprites, _angleStep, _sRenderer);

// Like a particle system, each has its own generator, so that what is shown never changes what the
// game rolls.
void zelk_RandomSpriteAndRotation::OnCreate() {
  // Counted across all copies, so the first is seeded with 1, the second with 2, and they do not
  // repeat each other's draws.
  static std::uint64_t made = 0;
  _random = Random(++made);
}

// Each renderer draws its step, its sprite and its two flips, in this order; one that has gone
// draws only its step. Without sprites a renderer keeps its own.
void zelk_RandomSpriteAndRotation::OnEnable() {
  Random& random = _random;
  float angle = 0;
  for (const Handle<SpriteRenderer>& renderer : _sRenderer) {
    // The angle adds up along the list: steps of 40 and 50 turn the first renderer to 40 and the
    // second to 90.
    angle += random.Range(_angleStep.x, _angleStep.y);
    if (!renderer) {
      continue;
    }
    if (!_sprites.empty()) {
      renderer->SetSprite(random.Pick(_sprites));
    }
    renderer->flipX = random.NextFloat() >= 0.5f;
    renderer->flipY = random.NextFloat() >= 0.5f;
    renderer->node().SetLocalAngle(angle);
  }
}

}  // namespace qx
