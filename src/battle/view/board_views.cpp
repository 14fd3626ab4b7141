/*
 * Draws the board, shots, path objects and special cells from the state of their entities. Link
 * sets up the picture when a view gets its entity, and the On... methods then follow its changes.
 * Views that listen beyond the base View add themselves in Link and leave in Unlink. Looks per
 * tier go through two shared helpers: one switches the right node on, the other reads back from
 * the nodes which one is on.
 */
#include "battle/view/board_views.h"

#include <algorithm>

#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_tower.h"
#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/stage.h"
#include "engine/tween/tween.h"

namespace qx {
namespace {

constexpr float kFullSwing = 90;

Vec3 At(Vec2 point, float z = 0) {
  return {point.x, point.y, z};
}

// Picks one of two sets of looks and hides the other whole, so a reused view can't show both. A
// special entity whose template has no special looks falls back to the plain set; if the chosen
// set is empty too, nothing is shown.
void ShowTierLook(const GameEntity& entity, const Nodes& plain, const Nodes& special) {
  const bool isSpecial = entity.isSpecial() && !special.empty();
  ShowAll(isSpecial ? plain : special, false);
  if (const Nodes& looks = isSpecial ? special : plain; !looks.empty()) {
    ShowOnly(looks, TierIndex(looks, entity));
  }
}

// The look that shows, of the special ones or else of the plain ones.
std::optional<TierLook> ShownTierLook(const Nodes& plain, const Nodes& special) {
  if (plain.empty() && special.empty()) {
    return std::nullopt;
  }
  // Tells "not special" apart from "can't tell": without special looks the answer stays empty,
  // even for a special entity.
  const auto maySpecial = [&](bool isSpecial) {
    return special.empty() ? std::nullopt : std::optional<bool>(isSpecial);
  };
  for (const Nodes* looks : {&special, &plain}) {
    // The answer comes from the nodes' own active flags, not from the entity. With special looks
    // empty and the second of three plain looks active, the result is tier 1 and no special flag;
    // with special looks present but hidden, it is tier 1 and false.
    const auto shown =
        std::ranges::find_if(*looks, [](const auto& look) { return look->activeSelf(); });
    if (shown != looks->end()) {
      return TierLook{static_cast<int>(shown - looks->begin()), maySpecial(looks == &special)};
    }
  }
  // The template has looks, but all of them are off.
  return TierLook{-1, maySpecial(false)};
}

}  // namespace

QX_BEHAVIOUR(Board);
QX_FIELDS(Board, View, _center, _playerField, _enemyField, _pvpRoad, _coopRoad, _pvpPortals,
          _coopPortals, _pvpPortalEnemy, _pvpPortalPlayer);

// Both health values must exist in the progress context by now, whatever the battle type, as they
// are read here unchecked.
void Board::Link(GameEntity& entity) {
  View::Link(entity);
  const BoardComponent& board = entity.board();
  _center->SetPosition(At(board.poses.center));
  _playerField->SetPosition(At(board.poses.player));
  _enemyField->SetPosition(At(board.poses.enemy));

  const bool coop = board.libBattle->type == BattleType::COOP;
  ShowAll({_pvpRoad, _pvpPortals}, !coop);
  ShowAll({_coopRoad, _coopPortals}, coop);

  ProgressContext& progress = contexts().progress;
  progress.playerHealthEntity()->AddPlayerHealthListener(this);
  progress.enemyHealthEntity()->AddEnemyHealthListener(this);
  // Shows the present health at once, so the portals are right before the first change arrives.
  ShowOnly(_pvpPortalPlayer, progress.playerHealth().current);
  ShowOnly(_pvpPortalEnemy, progress.enemyHealth().current);
}

void Board::Unlink(GameEntity& entity) {
  View::Unlink(entity);
  ProgressContext& progress = contexts().progress;
  // The health may have left the context before the board goes, so each entity is looked up again
  // and its listeners checked before the removal.
  if (progress.hasPlayerHealth() && progress.playerHealthEntity()->hasPlayerHealthListener()) {
    progress.playerHealthEntity()->RemovePlayerHealthListener(this);
  }
  if (progress.hasEnemyHealth() && progress.enemyHealthEntity()->hasEnemyHealthListener()) {
    progress.enemyHealthEntity()->RemoveEnemyHealthListener(this);
  }
}

void Board::OnPlayerHealth(ProgressEntity&, int current, int) {
  // The health value itself is the index: 2 shows the third picture.
  ShowOnly(_pvpPortalPlayer, current);
}

void Board::OnEnemyHealth(ProgressEntity&, int current, int) {
  ShowOnly(_pvpPortalEnemy, current);
}

QX_BEHAVIOUR(Bullet);
QX_FIELDS(Bullet, View, _scaleXCurve, _posZCurve, _parabolaCurve, _tierObjects, _tierSpecialObjects,
          _tierRandomObjects, _scaleTransform, _rotateTransform, _parabolaTransform,
          _spriteRenderers, _trailRenderer, _lineRenderer, _lineFirstEndSegment, _lineYDelta,
          _lineBend, _tierHeight, _animators, _animations);

void Bullet::Link(GameEntity& entity) {
  // First, as the placing depends on it.
  const float* height = OfTier(_tierHeight, entity);
  _zDelta = height ? *height : 0;
  View::Link(entity);

  ChooseLook(entity);
  // Cleared after View::Link has placed the shot, or the trail would streak from the node's former
  // place to the new one.
  if (_trailRenderer) {
    _trailRenderer->Clear();
  }
  if (_lineRenderer) {
    DrawLine(entity);
  }
  // Only a static beam grows with time; a movable shot gets its width from OnPosition. Both write
  // to the same node, so the type must keep them apart.
  if (const LibBullet& lib = *entity.bullet().lib;
      lib.type == BulletType::STATIC && _scaleTransform) {
    Grow(entity.isRestored() ? 0 : lib.duration);
  }
  if (const auto* animator = OfTier(_animators, entity); animator && !_animations.empty()) {
    (*animator)->Play(Service<Random>().Pick(_animations));
  }
}

std::optional<TierLook> Bullet::ShownLook() const {
  // Has to agree with ChooseLook: a shot with sprite renderers is tinted and never gets a look per
  // tier, so it has none to report.
  return _spriteRenderers.empty() ? ShownTierLook(_tierObjects, _tierSpecialObjects) : std::nullopt;
}

void Bullet::ChooseLook(const GameEntity& entity) {
  if (!_spriteRenderers.empty()) {
    _spriteRenderers[0]->SetColor(entity.bullet().libTower->color);
    return;
  }
  ShowTierLook(entity, _tierObjects, _tierSpecialObjects);
  // Runs on top of the tier's look. A tier without variants keeps just that look.
  if (const BulletRangomObjects* variants = OfTier(_tierRandomObjects, entity)) {
    const int count = static_cast<int>(variants->objects.size());
    ShowOnly(variants->objects, Service<Random>().Range(0, count));
  }
}

// Builds a bent line of five points from the shot to its target. It is drawn once, at Link, and
// doesn't follow a target that moves later.
void Bullet::DrawLine(const GameEntity& entity) {
  const auto& [target, height] = entity.targetPosition();
  const Vec3 from = At(entity.position().value - Vec2{0, _lineYDelta}, _zDelta);
  // A target with a height is hit at its middle: height 2 gives z -1. With height 0 the line stays
  // at the shot's own z.
  const Vec3 to = At(target, height != 0 ? -height / 2 : _zDelta);
  const auto along = [&](float share) {
    // The clamp keeps the inner points between the ends: a segment of 1.2 gives shares 1 and 0
    // instead of 1.2 and -0.2.
    return LerpUnclamped(from, to, std::clamp(share, 0.0f, 1.0f));
  };
  auto& points = _lineRenderer->points;
  points.clear();
  // With a segment of 0.1 the points lie at 0, 10, 50, 90 and 100% of the way, and only the middle
  // one is bent. From (0, 0, 0) to (0, 10, 0), the default bend moves the middle from (0, 5, 0) to
  // (0, -5, -11.9).
  for (const Vec3 point : {from, along(_lineFirstEndSegment), along(0.5f) + _lineBend,
                           along(1 - _lineFirstEndSegment), to}) {
    points.push_back(point);
  }
}

// A beam that a snapshot puts back has long since grown: it stands at its full width.
void Bullet::Grow(float seconds) {
  Node& beam = *_scaleTransform;
  // A tween still running from earlier would go on writing the scale against the new one.
  Tweens::Kill(&beam);
  if (seconds <= 0) {
    beam.SetLocalScale(Vec3{1, 1, 1});
    return;
  }
  // Only x starts at 0, so the beam widens while its length stays full.
  beam.SetLocalScale(Vec3{0, 1, 1});
  Tweens::Scale(beam, 1.0f, seconds).SetEase(_scaleXCurve);
}

void Bullet::OnPosition(GameEntity& entity, Vec2 value) {
  const float flown = entity.moveDistance().value;
  // The curve is subtracted, so a positive value moves the shot towards negative z: a delta of 1
  // and a curve value of 3 give -2.
  node().SetPosition(At(value, _zDelta - _posZCurve.Evaluate(flown)));
  if (_scaleTransform && entity.bullet().lib->type == BulletType::MOVABLE) {
    _scaleTransform->SetLocalScale(Vec3{_scaleXCurve.Evaluate(flown), 1, 1});
  }
}

void Bullet::OnRotation(GameEntity& entity, float angle) {
  (_rotateTransform ? *_rotateTransform : node()).SetLocalAngle(angle);
  if (_parabolaTransform) {
    // The curve gives a share of a quarter turn: 0.5 tilts the shot by 45 degrees about its x
    // axis.
    const float swing = _parabolaCurve.Evaluate(entity.moveDistance().value) * kFullSwing;
    _parabolaTransform->SetLocalRotation(Quat::AngleAxis(swing, {1, 0, 0}));
  }
}

QX_BEHAVIOUR(PathObject);
QX_FIELDS(PathObject, View, _tierObjects, _tierSpecialObjects);

void PathObject::Link(GameEntity& entity) {
  View::Link(entity);
  ShowTierLook(entity, _tierObjects, _tierSpecialObjects);
}

std::optional<TierLook> PathObject::ShownLook() const {
  return ShownTierLook(_tierObjects, _tierSpecialObjects);
}

QX_BEHAVIOUR(SpecialCell);
QX_FIELDS(SpecialCell, View, _rootTransform, _posZDelta, _animator, _deathTrigger);

void SpecialCell::Link(GameEntity& entity) {
  View::Link(entity);
  PopIn(*_rootTransform, entity);
  entity.AddDeathTriggerListener(this);
}

void SpecialCell::Unlink(GameEntity& entity) {
  View::Unlink(entity);
  entity.RemoveDeathTriggerListener(this);
}

// Lifts the cell by _posZDelta when placing it. ShownPlace must undo this same lift, so change the
// two together.
void SpecialCell::OnPosition(GameEntity&, Vec2 value) {
  PlaceLifted(value, _posZDelta);
}

Vec2 SpecialCell::ShownPlace() const {
  return UnliftedPlace();
}

void SpecialCell::OnDeathTrigger(GameEntity&, int death) {
  // A value of 0 or less plays nothing, and a cell without an animator ignores the trigger.
  if (death > 0 && _animator) {
    _animator->SetTrigger(_deathTrigger);
  }
}

}  // namespace qx
