/*
 * Switches the small parts of a tower's look: tier marks, outline, buff markers, charge marks and
 * muzzle bursts. Values are pushed in from the tower's view and not stored; the `Shown...` readers
 * recover them from which nodes or sprites are on. The bursts are started instead by events from
 * the animator on their own node.
 */
#include "battle/view/tower_parts.h"

#include <algorithm>

#include "battle/core/towers.h"
#include "data/battle/battle_states.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"

namespace qx {

QX_BEHAVIOUR(TowerTierView);
QX_FIELDS(TowerTierView, Behaviour, _tiers, _tierSprites, _progress, _towerColor, _stars, _starOff);

// When lighting sprites, `tier` must be at least 1 and `_stars` must not be empty, or the index
// falls below 0. With two stars and five slots, tier 3 puts the second star in the first three
// slots and `_starOff` in the rest.
void TowerTierView::Set(int tier) {
  if (!_progress) {
    ShowOnly(_tiers, tier - 1);
    return;
  }
  const Sprite& star = _stars[std::min<int>(tier, _stars.size()) - 1];
  int slot = 0;
  for (const auto& renderer : _tierSprites) {
    renderer->SetSprite(slot++ < tier ? star : _starOff);
  }
}

int TowerTierView::ShownTier() const {
  if (!_progress) {
    const auto shown =
        std::ranges::find_if(_tiers, [](const auto& tier) { return tier->activeSelf(); });
    return shown == _tiers.end() ? 0 : static_cast<int>(shown - _tiers.begin()) + 1;
  }
  // Relies on no star being equal to `_starOff`. A tier above the number of slots reads back as
  // that number.
  return static_cast<int>(std::ranges::count_if(
      _tierSprites, [&](const auto& renderer) { return !(renderer->sprite() == _starOff); }));
}

void TowerTierView::SetColorAndLayer(Color color, Color towerColor, SortingLayer layer) {
  for (const auto& renderer : _tierSprites) {
    renderer->SetColor(_towerColor ? color * towerColor : color);
    renderer->layer = layer;
  }
}

QX_BEHAVIOUR(TowerStand);
QX_FIELDS(TowerStand, Behaviour, _selectorGO);

// A little see-through, so that the field shows under the outline.
void TowerStand::OnCreate() {
  Behaviour::OnCreate();
  // Set once here, so `Select` and `Unselect` need only switch the node.
  if (Renderer* outline = _selectorGO->Get<Renderer>()) {
    outline->SetColor(outline->color().WithAlpha(kOutlineAlpha));
  }
}

QX_BEHAVIOUR(TierDependTowerEffect);
QX_FIELDS(TierDependTowerEffect, Behaviour, _tiers);

QX_BEHAVIOUR(TowerEffectStateView);
QX_FIELDS(TowerEffectStateView, Behaviour, _silence, _attackSpeedUp, _critChanceUp,
          _attackSpeedBoost, _timeUp, _timeDown, _killChanceUp, _enchancerDmgUp, _hyperBrain,
          _cyberBannerEffect, _cyberBannerEffectBoosted);

// One table serves both `UpdateState` and `ShownMarks`, so writing and reading back use the same
// pairs. `_hyperBrain` is handled apart, as its handle is to a behaviour and not to a node.
std::span<const TowerEffectStateView::Mark> TowerEffectStateView::Marks() {
  using enum TowerEffectState;
  static constexpr Mark kMarks[] = {
      {SILENCE, &TowerEffectStateView::_silence},
      {WIND, &TowerEffectStateView::_attackSpeedBoost},
      {TIME_UP, &TowerEffectStateView::_timeUp},
      {TIME_DOWN, &TowerEffectStateView::_timeDown},
      {KILL_CHANCE_UP, &TowerEffectStateView::_killChanceUp},
      {ATTACK_DMG_UP, &TowerEffectStateView::_enchancerDmgUp},
      {CRIT_CHANCE_UP, &TowerEffectStateView::_critChanceUp},
      {CYBER_BANNER, &TowerEffectStateView::_cyberBannerEffect},
      {ATTACK_SPEED_UP, &TowerEffectStateView::_attackSpeedUp},
      {CYBER_BANNER_BOOSTED, &TowerEffectStateView::_cyberBannerEffectBoosted},
  };
  return kMarks;
}

void TowerEffectStateView::UpdateState(TowerEffectState state,
                                       const TowerEffectPrioritiesComponent& priorities) {
  // The markers follow what comes out of the priorities, so `ShownMarks` may read back something
  // other than `state`.
  const TowerEffectState shown = TowerEffectPrioritiesExtension::ShownMarks(priorities, state);
  for (const Mark& mark : Marks()) {
    (this->*mark.node)->SetActive(HasFlag(shown, mark.flag));
  }
  // Only on or off is decided here; which of its tier nodes shows is set by
  // `UpdateTierDependedEffects`.
  _hyperBrain->SetActive(HasFlag(shown, TowerEffectState::BUFF_TIER_UP));
}

TowerEffectState TowerEffectStateView::ShownMarks() const {
  TowerEffectState shown{};
  for (const Mark& mark : Marks()) {
    if ((this->*mark.node)->activeSelf()) {
      shown |= mark.flag;
    }
  }
  if (_hyperBrain->node().activeSelf()) {
    shown |= TowerEffectState::BUFF_TIER_UP;
  }
  return shown;
}

QX_BEHAVIOUR(TowerChargableEffectView);
QX_FIELDS(TowerChargableEffectView, Behaviour, _tierObjects);

void TowerChargableEffectView::TierObject::BindFields(FieldBinder& fields) {
  QX_BIND(fields, animator, charges);
}

// All tiers are updated, so a change of tier needs no new charge. The animator gets the full count
// while the marks stop at the last: charge 5 with three marks sends 5 and shows index 2.
void TowerChargableEffectView::UpdateCharge(int charge) {
  for (const TierObject& tier : _tierObjects) {
    tier.animator->SetFloat("Hands", static_cast<float>(charge));
    ShowOnly(tier.charges, std::min(charge, static_cast<int>(tier.charges.size()) - 1));
  }
}

std::optional<int> TowerChargableEffectView::ShownCharge() const {
  for (const TierObject& tier : _tierObjects) {
    const auto shown =
        std::ranges::find_if(tier.charges, [](const auto& charge) { return charge->activeSelf(); });
    if (shown != tier.charges.end()) {
      return static_cast<int>(shown - tier.charges.begin());
    }
  }
  return std::nullopt;
}

QX_BEHAVIOUR(MechAnimationEvents);
QX_FIELDS(MechAnimationEvents, Behaviour, _shotPS, _rocketShotPS);

void MechAnimationEvents::OnCreate() {
  Behaviour::OnCreate();
  // Without an animator on this same node nothing is connected, and the bursts play only when
  // called directly.
  if (Animator* animator = node().Get<Animator>()) {
    animator->onEvent.Connect(this, [this](const std::string& event) {
      if (event == "PlayShot") {
        PlayShot();
      } else if (event == "PlayRocketShot") {
        PlayRocketShot();
      }
    });
  }
}

void MechAnimationEvents::PlayShot() {
  _shotPS->Play();
}

void MechAnimationEvents::PlayRocketShot() {
  _rocketShotPS->Play();
}

}  // namespace qx
