// The board, and the lesser things on it: shots, objects on the paths and special cells.
#pragma once

#include <optional>

#include "battle/view/view.h"
#include "ecs/progress/progress_context.h"
#include "engine/tween/ease.h"

namespace qx {

class Animator;
class LineRenderer;
class Renderer;
class TrailRenderer;

class Board : public View, public IPlayerHealthListener, public IEnemyHealthListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;
  void Unlink(GameEntity& entity) override;

  void OnPlayerHealth(ProgressEntity& entity, int current, int max) override;
  void OnEnemyHealth(ProgressEntity& entity, int current, int max) override;

 private:
  Handle<Node> _center, _playerField, _enemyField, _pvpRoad, _coopRoad, _pvpPortals, _coopPortals;
  Nodes _pvpPortalEnemy, _pvpPortalPlayer;  // one picture for each health value
};

// The look per tier that a shot or a path object shows, and whether it is the special one: nothing
// for that when its template has no special looks, where a special one shows the plain look.
struct TierLook {
  int tier = -1;
  std::optional<bool> special;
};

class Bullet : public View {
 public:
  // The variants of one tier's look, of which a shot shows one picked at random.
  using BulletRangomObjects = NodeSet;

  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;

  void OnPosition(GameEntity& entity, Vec2 value) override;
  void OnRotation(GameEntity& entity, float angle) override;

  // The tier whose look it shows, -1 for none; nothing when its template has no look per tier.
  std::optional<TierLook> ShownLook() const;

 private:
  void ChooseLook(const GameEntity& entity);
  void DrawLine(const GameEntity& entity);
  void Grow(float seconds);

  // Over the share of the flight that is done.
  Curve _scaleXCurve, _posZCurve, _parabolaCurve;
  Nodes _tierObjects, _tierSpecialObjects;
  List<BulletRangomObjects> _tierRandomObjects;
  OptionalHandle<Node> _scaleTransform, _rotateTransform, _parabolaTransform;
  List<Handle<Renderer>> _spriteRenderers;
  OptionalHandle<TrailRenderer> _trailRenderer;
  OptionalHandle<LineRenderer> _lineRenderer;
  float _lineFirstEndSegment = 0.1f;
  float _lineYDelta = 0.044f;
  Vec3 _lineBend{0, -10, -11.9f};  // moves the line's middle
  List<float> _tierHeight;
  List<Handle<Animator>> _animators;
  List<std::string> _animations;

  float _zDelta = 0;
};

class PathObject : public View {
 public:
  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;

  // As a shot's.
  std::optional<TierLook> ShownLook() const;

 private:
  Nodes _tierObjects, _tierSpecialObjects;
};

class SpecialCell : public View, public IDeathTriggerListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;
  void Unlink(GameEntity& entity) override;

  void OnPosition(GameEntity& entity, Vec2 value) override;
  void OnDeathTrigger(GameEntity& entity, int death) override;

  // The point of the board under it, with its lift taken away.
  Vec2 ShownPlace() const override;

 private:
  Handle<Node> _rootTransform;
  float _posZDelta = 0;
  OptionalHandle<Animator> _animator;
  std::string _deathTrigger;
};

}  // namespace qx
