// A monster on a path, with its health bar, the markers of its states and its holiday dress.
#pragma once

#include <array>

#include "battle/view/view.h"
#include "engine/anim/keys.h"

namespace qx {

class Animator;
class MeshRenderer;
class Renderer;
class WorldText;

// A bar that fills from the left, in a colour that follows the fill.
class MeshProrgess : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Set(float progress);
  // How far the fill reaches, from 0 to 1.
  float ShownProgress() const;

 private:
  void Build();

  Handle<MeshRenderer> _meshRenderer;
  float _width = 1;
  float _height = 0.1f;
  Color _backColor = Color::White();
  Gradient _progressGradient;
};

// Hidden at full health and at none.
class MonsterHealthBar : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  static constexpr float kNoBar = -1;

  void Set(float current, float max);
  // The share of the bar that is filled; `kNoBar` while it is hidden.
  float ShownFill() const;

 private:
  Handle<Node> _hpObject;
  Handle<MeshProrgess> _meshProrgess;
  Handle<WorldText> _text;
};

// An aura, which fades with the distance to its source.
class TrollEffectView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void UpdateDistance(float distance);

 private:
  struct RendererInfo {
    void BindFields(FieldBinder& fields);
    Handle<Renderer> renderer;
    Color defaultColor = Color::White();
  };

  List<RendererInfo> _renderers;
};

class MonsterEffectStateView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void UpdateState(MonsterEffectState state);
  // Fades the first aura that the state has.
  void UpdateAuraDistance(MonsterEffectState state, float distance);
  void ResetAuras();
  MonsterEffectState ShownMarks() const;
  bool ShownDying() const;
  bool ShownWalking() const;

 private:
  struct Mark {
    MonsterEffectState flag;
    Node* node;
  };
  std::array<Mark, 12> Marks() const;

  Handle<Node> _poison, _stun, _frost, _defenseDown, _infect, _storm, _burning, _sleeping,
      _factoryDebuff;
  Handle<TrollEffectView> _auraAnticrit, _auraSpeedup, _auraInstakillImmune;
};

struct HolidayDress {
  void BindFields(FieldBinder& fields);
  void Init(HolidayType holiday) const { ShowAll(objects, holiday == type); }

  HolidayType type{};
  Nodes objects;
};

class Monster : public View,
                public IHealthListener,
                public IDefenderSummonTriggerListener,
                public IMoveTriggerListener,
                public IAttackTriggerListener,
                public IDeathTriggerListener,
                public IMonsterEffectStateListener,
                public IAuraSourceDistanceListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void Link(GameEntity& entity) override;
  void Unlink(GameEntity& entity) override;
  void MoveViewToRotateTransform(Node& objTransform) override;

  void OnRotation(GameEntity& entity, float angle) override;
  void OnHealth(GameEntity& entity, float current, float max, float baseh) override;
  void OnDefenderSummonTrigger(GameEntity& entity, int value) override;
  void OnMoveTrigger(GameEntity& entity, bool walking, int move) override;
  void OnAttackTrigger(GameEntity& entity, int attack, float speed) override;
  void OnDeathTrigger(GameEntity& entity, int death) override;
  void OnMonsterEffectState(GameEntity& entity, MonsterEffectState state) override;
  void OnAuraSourceDistance(GameEntity& entity, float distance) override;

  float ShownHealthFill() const { return _healthBar->ShownFill(); }
  // None for a monster whose template has no markers.
  MonsterEffectState ShownMarks() const;
  bool ShownDying() const;
  bool ShownWalking() const;

 private:
  void Trigger(const std::string& clip);

  Handle<MonsterHealthBar> _healthBar;
  Handle<Node> _healthTransform;
  OptionalHandle<Node> _rotationTransform, _defenderSummonEffect;
  OptionalHandle<Animator> _animator;
  std::string _moveAnimation, _attackAnimation, _defenderSummonAnimation, _deathAnimation;
  List<std::string> _customAttackAnimations;
  OptionalHandle<MonsterEffectStateView> _effectStateView;
  List<HolidayDress> _holidayDresses;
};

}  // namespace qx
