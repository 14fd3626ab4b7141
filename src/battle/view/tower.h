// A tower on the board: its tier, its part in a merge, its buffs, its aim and its animations.
#pragma once

#include "battle/view/tower_parts.h"
#include "ecs/progress/progress_context.h"

namespace qx {

class LineRenderer;

class Tower : public View,
              public ITierListener,
              public IMergeStateListener,
              public ITowerEffectStateListener,
              public IAttackRotationListener,
              public IAttackTriggerListener,
              public ITowerLastTargetListener,
              public ITowerActiveListener,
              public ITrackTargetListener,
              public IPlayerCronosChargesListener,
              public IEnemyCronosChargesListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;
  void Unlink(GameEntity& entity) override;

  void OnPosition(GameEntity& entity, Vec2 value) override;
  Vec2 ShownPlace() const override { return UnliftedPlace(); }
  void OnTier(GameEntity& entity, std::uint16_t tier) override;
  void OnMergeState(GameEntity& entity, MergeState state) override;
  void OnTowerEffectState(GameEntity& entity, TowerEffectState state) override;
  void OnAttackRotation(GameEntity& entity, float angle) override;
  void OnAttackTrigger(GameEntity& entity, int attack, float speed) override;
  void OnTowerLastTarget(GameEntity& entity, int tid, float time) override;
  void OnTowerActive(GameEntity& entity, bool active, int index, float power) override;
  void OnTrackTarget(GameEntity& entity, Vec2 pos, float height) override;
  void OnPlayerCronosCharges(ProgressEntity& entity, int value) override;
  void OnEnemyCronosCharges(ProgressEntity& entity, int value) override;

  // The tier that its marks and its model show, counted from 0; -1 when they show none or differ.
  int ShownTier() const;
  TowerEffectState ShownMarks() const { return _effectStaveView->ShownMarks(); }
  // Whether its active look and its target marker show.
  bool ShownActive() const;
  bool ShownAiming() const;
  // The charge that its Cronos marks show; none without them.
  std::optional<int> ShownCharge() const;

 private:
  struct Animations {
    void BindFields(FieldBinder& fields);
    List<std::string> animations;
  };
  struct TrackLine {
    void BindFields(FieldBinder& fields);
    Handle<Node> baseTransform;
    OptionalHandle<Node> onTargetTransform;
    OptionalHandle<LineRenderer> trackLine;
  };

  void LinkCharges(bool player);
  void UnlinkCharges(bool player);
  void ShowState(GameEntity& entity);
  const std::string& AttackClip(const GameEntity& entity, int attack) const;

  Handle<Node> _rootTransform;
  Handle<SortingGroup> _group;
  List<Handle<Renderer>> _spriteRenderers;  // in the tower's colour
  List<Handle<Renderer>> _towerRenderers;   // in their own colours, and only ever dimmed
  List<Handle<TowerTierView>> _tierViews;
  Handle<TowerEffectStateView> _effectStaveView;
  OptionalHandle<TowerChargableEffectView> _chargableEffectView;
  OptionalHandle<TowerStand> _towerStand;
  Nodes _tiers, _weaponTiers, _targetObjects;
  List<TrackLine> _trackLines;

  List<Handle<Animator>> _animatorTiers, _activateAnimatorTiers;
  std::string _attackAnimation, _activeAnimation;
  List<Animations> _attackAnimations;
  List<std::string> _customAttackAnimations;
  List<NodeSet> _activeObjects;
  bool _activePrevObj = true;

  bool _weaponRotate = true;  // else it tilts by `_weaponAngle`
  Vec3 _weaponRotateAxis{0, -1, 0};
  float _weaponRotatedelta = 0;
  float _weaponAngle = 0;

  float _posZDelta = 0;
  // What the animators were last told. They outlive a reuse; a new tier resets the first.
  float _lastAttackSpeed = 1;
  float _lastActiveSpeed = 1;
};

}  // namespace qx
