/*
 * Draws one tower by listening to its entity and repeating its changes on nodes, renderers and
 * animators. `Link` subscribes the view, replays the entity's present state through the same
 * `On...` handlers that later changes use, then pops the model in; `Unlink` takes the
 * subscriptions back. Handlers with per-tier parts pick one by the entity's tier, and the lift and
 * the speeds last sent to the animators are kept between calls. The `Shown...` readers work back
 * from nodes and animators to what is visible.
 */
#include "battle/view/tower.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/core/rules.h"
#include "data/battle/lib_tower.h"
#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

constexpr float kDragLift = -3;
constexpr Color kDimmed{0.5f, 0.5f, 0.5f, 1};
constexpr int kNoTarget = -1;
constexpr float kTrackRate = 16;
constexpr float kNoTrackSqrDistance = 1e-10f;

}  // namespace

QX_BEHAVIOUR(Tower);
QX_FIELDS(Tower, View, _rootTransform, _group, _spriteRenderers, _towerRenderers, _tierViews,
          _effectStaveView, _chargableEffectView, _towerStand, _tiers, _weaponTiers, _targetObjects,
          _trackLines, _animatorTiers, _activateAnimatorTiers, _attackAnimation, _activeAnimation,
          _attackAnimations, _customAttackAnimations, _activeObjects, _activePrevObj, _weaponRotate,
          _weaponRotateAxis, _weaponRotatedelta, _weaponAngle);

void Tower::Animations::BindFields(FieldBinder& fields) {
  QX_BIND(fields, animations);
}

void Tower::TrackLine::BindFields(FieldBinder& fields) {
  QX_BIND(fields, baseTransform, onTargetTransform, trackLine);
}

// The base goes first and may place the node with the lift of the view's last user; `ShowState`
// then resets the lift through `OnMergeState` and places it again.
void Tower::Link(GameEntity& entity) {
  View::Link(entity);
  entity.AddTierListener(this);
  entity.AddMergeStateListener(this);
  entity.AddTowerEffectStateListener(this);
  entity.AddAttackRotationListener(this);
  entity.AddAttackTriggerListener(this);
  entity.AddTowerLastTargetListener(this);
  entity.AddTowerActiveListener(this);
  entity.AddTrackTargetListener(this);
  if (_chargableEffectView) {
    LinkCharges(entity.isPlayer());
  }
  ShowState(entity);

  const int chosen = contexts().global.tierView().value;
  int index = 0;
  // The views not chosen are hidden but still updated by `OnTier`; a value outside the list hides
  // them all.
  for (const auto& tierView : _tierViews) {
    tierView->SetActive(index++ == chosen);
  }
  PopIn(*_rootTransform, entity);
}

// Mirrors `Link`: a listener left behind would let the old entity go on changing a view that
// serves another.
void Tower::Unlink(GameEntity& entity) {
  View::Unlink(entity);
  entity.RemoveTierListener(this);
  entity.RemoveMergeStateListener(this);
  entity.RemoveTowerEffectStateListener(this);
  entity.RemoveAttackRotationListener(this);
  entity.RemoveAttackTriggerListener(this);
  entity.RemoveTowerLastTargetListener(this);
  entity.RemoveTowerActiveListener(this);
  entity.RemoveTrackTargetListener(this);
  if (_chargableEffectView) {
    UnlinkCharges(entity.isPlayer());
  }
}

// Shows the present count at once rather than waiting for a change. The side's charges must
// already exist, for they are read unchecked.
void Tower::LinkCharges(bool player) {
  ProgressContext& progress = contexts().progress;
  if (player) {
    progress.playerCronosChargesEntity()->AddPlayerCronosChargesListener(this);
    _chargableEffectView->UpdateCharge(progress.playerCronosCharges().value);
  } else {
    progress.enemyCronosChargesEntity()->AddEnemyCronosChargesListener(this);
    _chargableEffectView->UpdateCharge(progress.enemyCronosCharges().value);
  }
}

// Does nothing if the charges or their listeners are already gone. `player` must be the same as in
// `LinkCharges`, or the wrong side is asked.
void Tower::UnlinkCharges(bool player) {
  ProgressContext& progress = contexts().progress;
  if (player && progress.hasPlayerCronosCharges() &&
      progress.playerCronosChargesEntity()->hasPlayerCronosChargesListener()) {
    progress.playerCronosChargesEntity()->RemovePlayerCronosChargesListener(this);
  } else if (!player && progress.hasEnemyCronosCharges() &&
             progress.enemyCronosChargesEntity()->hasEnemyCronosChargesListener()) {
    progress.enemyCronosChargesEntity()->RemoveEnemyCronosChargesListener(this);
  }
}

// What the entity lacks is shown at rest, or the view's last user would show through.
void Tower::ShowState(GameEntity& entity) {
  OnTier(entity, entity.tier().value);
  OnMergeState(entity, entity.hasMergeState() ? entity.mergeState().value : MergeState::NONE);
  OnTowerEffectState(
      entity, entity.hasTowerEffectState() ? entity.towerEffectState().value : TowerEffectState{});
  if (entity.hasAttackRotation()) {
    OnAttackRotation(entity, entity.attackRotation().value);
  }
  OnTowerLastTarget(entity, entity.hasTowerLastTarget() ? entity.towerLastTarget().tid : kNoTarget,
                    0);
  const auto active = entity.hasTowerActive() ? entity.towerActive() : TowerActiveComponent{};
  OnTowerActive(entity, active.value, active.index, active.power);
  if (entity.hasTrackTarget()) {
    OnTrackTarget(entity, entity.trackTarget().pos, entity.trackTarget().height);
  }
}

void Tower::OnPosition(GameEntity&, Vec2 value) {
  PlaceLifted(value, _posZDelta);
}

void Tower::OnTier(GameEntity& entity, std::uint16_t tier) {
  for (const auto& tierView : _tierViews) {
    tierView->Set(tier + 1);
  }
  // A lone model serves all tiers and is not switched, so `ShownTier` skips the comparison for it.
  if (_tiers.size() >= 2) {
    ShowOnly(_tiers, TierIndex(_tiers, entity));
  }
  // The animator too, or a reused view would keep its last tower's pace.
  _lastAttackSpeed = 1;
  // A new tier may pick another animator, so 1 is sent to it and remembered; an attack at speed 2
  // then differs and is sent too.
  if (const auto* animator = OfTier(_animatorTiers, entity)) {
    (*animator)->SetFloat("AttackSpeed", _lastAttackSpeed);
  }
  _effectStaveView->UpdateTierDependedEffects(tier);
}

// Takes the active tier view's marks, less 1 to count from 0, and checks them against the active
// model: 3 marks give 2 if the model at index 2 is on, and -1 if the one at index 1 is.
int Tower::ShownTier() const {
  const auto chosen = std::ranges::find_if(
      _tierViews, [](const auto& tierView) { return tierView->node().activeSelf(); });
  const int marked = chosen == _tierViews.end() ? -1 : (*chosen)->ShownTier() - 1;
  if (_tiers.size() < 2) {
    return marked;
  }
  const auto model =
      std::ranges::find_if(_tiers, [](const auto& tier) { return tier->activeSelf(); });
  return model - _tiers.begin() == marked ? marked : -1;
}

void Tower::OnMergeState(GameEntity& entity, MergeState state) {
  const bool dragged = state == MergeState::DRAGED;
  const bool dimmed = state == MergeState::INACTIVE;
  // Half light turns a tower colour of (1, 0.4, 0.2) into (0.5, 0.2, 0.1); renderers in their own
  // colours take the light alone.
  const Color light = dimmed ? kDimmed : Color::White();
  const Color color = entity.tower().lib->color;
  _group->layer = dragged ? SortingLayer::Drag : SortingLayer::Default;
  // A dimmed tower is opaque, whatever the alpha of its colour.
  const Color tint = dimmed ? (color * light).WithAlpha(1) : color;
  for (const auto& renderer : _spriteRenderers) {
    renderer->SetColor(tint);
  }
  for (const auto& renderer : _towerRenderers) {
    renderer->SetColor(light);
  }
  for (const auto& tierView : _tierViews) {
    tierView->SetColorAndLayer(light, color, _group->layer);
  }
  if (_towerStand) {
    dragged || state == MergeState::ACTIVE ? _towerStand->Select() : _towerStand->Unselect();
  }
  // Must be stored before `OnPosition`, which reads it. The entity needs a position by now.
  _posZDelta = dragged ? kDragLift : 0;
  OnPosition(entity, entity.position().value);
}

void Tower::OnTowerEffectState(GameEntity& entity, TowerEffectState state) {
  _effectStaveView->UpdateState(state, entity.towerEffectPriorities());
}

void Tower::OnAttackRotation(GameEntity& entity, float angle) {
  const auto* weapon = OfTier(_weaponTiers, entity);
  if (!weapon) {
    return;
  }
  // With `_weaponAngle` 10, a tilting weapon gets Euler (-10, 0, 0) at angle 0 and (0, 0, -10) at
  // 90. A turning one subtracts `_weaponRotatedelta` instead, so 90 with a delta of 30 turns by
  // 60.
  const float radians = -angle * std::numbers::pi_v<float> / 180;
  (*weapon)->SetLocalRotation(
      _weaponRotate
          ? Quat::AngleAxis(angle - _weaponRotatedelta, _weaponRotateAxis)
          : Quat::Euler({-std::cos(radians) * _weaponAngle, 0, std::sin(radians) * _weaponAngle}));
}

void Tower::OnAttackTrigger(GameEntity& entity, int attack, float speed) {
  const auto* animator = OfTier(_animatorTiers, entity);
  if (!animator) {
    return;
  }
  // Sent only when it changes, and before the trigger, so that the clip starts at its own pace.
  if (speed != _lastAttackSpeed) {
    (*animator)->SetFloat("AttackSpeed", speed);
    _lastAttackSpeed = speed;
  }
  if (const std::string& clip = AttackClip(entity, attack); !IsBlank(clip)) {
    (*animator)->SetTrigger(clip);
  }
}

// A per-tier list wins and is drawn from at random, whatever `attack` is. Otherwise `attack`
// indexes the custom clips: with two of them, 1 takes the second and 2 falls back to
// `_attackAnimation`.
const std::string& Tower::AttackClip(const GameEntity& entity, int attack) const {
  if (const Animations* choice = OfTier(_attackAnimations, entity)) {
    return Service<Random>().Pick(choice->animations);
  }
  return _customAttackAnimations.hasIndex(attack) ? _customAttackAnimations[attack]
                                                  : _attackAnimation;
}

// The id only tells whether there is a target; the marker itself is chosen by tier.
void Tower::OnTowerLastTarget(GameEntity& entity, int tid, float) {
  ShowOnly(_targetObjects, tid == kNoTarget ? -1 : TierIndex(_targetObjects, entity));
}

void Tower::OnTowerActive(GameEntity& entity, bool active, int index, float power) {
  const auto* animator = OfTier(_activateAnimatorTiers, entity);
  if (animator && !_activeAnimation.empty()) {
    if (active && power != _lastActiveSpeed) {
      (*animator)->SetFloat("ActiveSpeed", power);
      _lastActiveSpeed = power;
    }
    (*animator)->SetBool(_activeAnimation, active);
  }
  int stage = 0;
  for (const NodeSet& set : _activeObjects) {
    // With index 2, `_activePrevObj` lights sets 0, 1 and 2, otherwise set 2 alone. Every set is
    // written, so those lit earlier go out when they should.
    ShowAll(set.objects, active && (_activePrevObj ? stage <= index : stage == index));
    ++stage;
  }
}

// No entity is at hand to give a tier, so the animators of all tiers are asked. Either the
// animator's flag or a lit object is enough.
bool Tower::ShownActive() const {
  const bool animated = !_activeAnimation.empty() &&
                        std::ranges::any_of(_activateAnimatorTiers, [&](const auto& animator) {
                          return animator->IsOn(_activeAnimation);
                        });
  return animated || std::ranges::any_of(_activeObjects, [](const NodeSet& set) {
           return std::ranges::any_of(set.objects,
                                      [](const auto& object) { return object->activeSelf(); });
         });
}

bool Tower::ShownAiming() const {
  return std::ranges::any_of(_targetObjects,
                             [](const auto& marker) { return marker->activeSelf(); });
}

std::optional<int> Tower::ShownCharge() const {
  return _chargableEffectView ? _chargableEffectView->ShownCharge() : std::nullopt;
}

void Tower::OnTrackTarget(GameEntity& entity, Vec2 pos, float height) {
  const TrackLine* line = OfTier(_trackLines, entity);
  if (!line) {
    return;
  }
  const Node& base = *line->baseTransform;
  const Vec3 goal = pos.sqrMagnitude() < kNoTrackSqrDistance
                        ? base.position()
                        : node().position() + Vec3{pos.x, pos.y, -height};
  // At 60 frames a second the share is 16/60, about 0.27. From 1/16 of a second upwards it is held
  // at 1, since the unclamped lerp would overshoot.
  const float share = std::clamp(Rules::FrameDelta(contexts()) * kTrackRate, 0.0f, 1.0f);
  if (line->trackLine) {
    // The end point is local to the base, so the world offset is mapped back through the inverse;
    // the marker below moves in world space.
    Vec3& end = line->trackLine->points[1];
    end =
        LerpUnclamped(end, base.localToWorld().inverse().MapVector(goal - base.position()), share);
  }
  if (Node* marker = line->onTargetTransform.get()) {
    marker->SetPosition(LerpUnclamped(marker->position(), goal, share));
  }
}

// The charge view needs no null check here, because `Link` subscribes to charges only when there
// is one.
void Tower::OnPlayerCronosCharges(ProgressEntity&, int value) {
  _chargableEffectView->UpdateCharge(value);
}

void Tower::OnEnemyCronosCharges(ProgressEntity&, int value) {
  _chargableEffectView->UpdateCharge(value);
}

}  // namespace qx
