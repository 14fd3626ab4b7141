#include "battle/view/tower_parts.h"

#include "battle/core/towers.h"
#include "data/battle/battle_states.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"

namespace qx {

QX_BEHAVIOUR(TowerTierView);
QX_FIELDS(TowerTierView, Behaviour, _tiers, _tierSprites, _progress, _towerColor, _stars, _starOff);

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

void TowerEffectStateView::UpdateState(TowerEffectState state,
                                       const TowerEffectPrioritiesComponent& priorities) {
  using enum TowerEffectState;
  _silence->SetActive(HasFlag(state, SILENCE));
  _attackSpeedBoost->SetActive(HasFlag(state, WIND));
  _timeUp->SetActive(HasFlag(state, TIME_UP));
  _timeDown->SetActive(HasFlag(state, TIME_DOWN));
  _killChanceUp->SetActive(HasFlag(state, KILL_CHANCE_UP));
  _enchancerDmgUp->SetActive(HasFlag(state, ATTACK_DMG_UP));
  _hyperBrain->SetActive(HasFlag(state, BUFF_TIER_UP));

  // Of two buffs of one kind only the stronger shows. The attack-speed buff also shows when a
  // banner is exactly as strong, so that a tie still shows one of the two.
  const auto beats = [&](TowerEffectState buff, int slot, TowerEffectState other, int otherSlot) {
    return TowerEffectPrioritiesExtension::IsPrefered(priorities, state, buff, slot, other,
                                                      otherSlot);
  };
  _critChanceUp->SetActive(beats(CRIT_CHANCE_UP, 0, CYBER_BANNER_BOOSTED, 1));
  _cyberBannerEffect->SetActive(beats(CYBER_BANNER, 0, ATTACK_SPEED_UP, 0));
  _attackSpeedUp->SetActive(HasFlag(state, ATTACK_SPEED_UP) &&
                            !beats(CYBER_BANNER, 0, ATTACK_SPEED_UP, 0) &&
                            !beats(CYBER_BANNER_BOOSTED, 0, ATTACK_SPEED_UP, 0));
  _cyberBannerEffectBoosted->SetActive(beats(CYBER_BANNER_BOOSTED, 0, ATTACK_SPEED_UP, 0) ||
                                       beats(CYBER_BANNER_BOOSTED, 1, CRIT_CHANCE_UP, 0));
}

QX_BEHAVIOUR(TowerChargableEffectView);
QX_FIELDS(TowerChargableEffectView, Behaviour, _tierObjects);

void TowerChargableEffectView::TierObject::BindFields(FieldBinder& fields) {
  QX_BIND(fields, animator, charges);
}

void TowerChargableEffectView::UpdateCharge(int charge) {
  for (const TierObject& tier : _tierObjects) {
    tier.animator->SetFloat("Hands", static_cast<float>(charge));
    ShowOnly(tier.charges, std::min(charge, static_cast<int>(tier.charges.size()) - 1));
  }
}

QX_BEHAVIOUR(MechAnimationEvents);
QX_FIELDS(MechAnimationEvents, Behaviour, _shotPS, _rocketShotPS);

void MechAnimationEvents::OnCreate() {
  Behaviour::OnCreate();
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
