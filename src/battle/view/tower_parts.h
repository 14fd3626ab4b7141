// The parts of a tower's view: its tier marks, merge outline, buff markers, charges and the bursts
// that its attack clips fire.
#pragma once

#include <optional>
#include <span>

#include "battle/view/view.h"
#include "engine/render/sprite_renderer.h"

namespace qx {

class Animator;
class ParticleSystem;

// Shows one of `tiers`, or with `progress` lights as many of `tierSprites` as the tier says.
class TowerTierView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // Counted from 1.
  void Set(int tier);
  void SetColorAndLayer(Color color, Color towerColor, SortingLayer layer);
  // The tier that it shows, counted from 1; 0 for none.
  int ShownTier() const;

 private:
  Nodes _tiers;
  List<Handle<SpriteRenderer>> _tierSprites;
  bool _progress = false;
  bool _towerColor = false;
  List<Sprite> _stars;
  Sprite _starOff;
};

// The merge outline, shown while the tower is dragged or may take the dragged one.
class TowerStand : public Behaviour {
 public:
  static constexpr float kOutlineAlpha = 0.95f;

  void BindFields(FieldBinder& fields) override;
  void Select() { _selectorGO->SetActive(true); }
  void Unselect() { _selectorGO->SetActive(false); }

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _selectorGO;
};

class TierDependTowerEffect : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void UpdateTier(int tier) { ShowOnly(_tiers, tier); }

 private:
  Nodes _tiers;
};

class TowerEffectStateView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void UpdateState(TowerEffectState state, const TowerEffectPrioritiesComponent& priorities);
  void UpdateTierDependedEffects(int tier) { _hyperBrain->UpdateTier(tier); }
  // The buffs whose markers are on.
  TowerEffectState ShownMarks() const;

 private:
  // A buff and the marker that shows it.
  struct Mark {
    TowerEffectState flag;
    Handle<Node> TowerEffectStateView::* node;
  };
  static std::span<const Mark> Marks();

  Handle<Node> _silence, _attackSpeedUp, _critChanceUp, _attackSpeedBoost, _timeUp, _timeDown,
      _killChanceUp, _enchancerDmgUp, _cyberBannerEffect, _cyberBannerEffectBoosted;
  Handle<TierDependTowerEffect> _hyperBrain;
};

class TowerChargableEffectView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void UpdateCharge(int charge);
  // The charge that its marks show, the highest of them holding all above; none without marks.
  std::optional<int> ShownCharge() const;

 private:
  struct TierObject {
    void BindFields(FieldBinder& fields);
    Handle<Animator> animator;
    Nodes charges;
  };

  List<TierObject> _tierObjects;
};

// The muzzle bursts of a mech tower: its animator's clips fire the events "PlayShot" and
// "PlayRocketShot" at the moment the gun or the rocket goes off. Other events pass it by.
class MechAnimationEvents : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void PlayShot();
  void PlayRocketShot();

 protected:
  void OnCreate() override;

 private:
  Handle<ParticleSystem> _shotPS;
  Handle<ParticleSystem> _rocketShotPS;
};

}  // namespace qx
