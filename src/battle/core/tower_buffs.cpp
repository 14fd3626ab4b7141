/*
 * Gives towers their buffs and takes them back, and keeps the matching effect bits for display in
 * step. A buff is a component with its strength, a bit in the tower's effect state and, for some,
 * a priority; an `Apply` call sets these and the `Clear` call removes them together. Banners and
 * mechs instead derive their active flag from how many of them a side has, so their status has to
 * be updated after that number changes. Factory debuffs on monsters are worked out anew from a
 * list of sources, and a tier buff works through a delayed change of tier.
 */
#include "battle/core/tower_buffs.h"

#include "battle/combat/status_effects.h"
#include "battle/core/towers.h"
#include "data/battle/lib_tower.h"

namespace qx {
namespace {

using State = TowerEffectState;
using TowerEffectPrioritiesExtension::RemoveTowerEffectPriority;
using TowerEffectPrioritiesExtension::SetTowerEffectPriority;
using TowerExtension::EffectStat;
using TowerExtension::ShowEffect;

constexpr int kMostActiveMechs = 10;
constexpr int kMechSquad = 3;
// Up to these bonuses a mech gains its first and its second step.
constexpr float kMechLowBonus = 1;
constexpr float kMechMiddleBonus = 3;

void Hide(GameEntity& tower, State effect) {
  ShowEffect(tower, effect, false);
  RemoveTowerEffectPriority(tower, effect);
}

// The side's living towers with a skill's component.
template <class Visit>
void ForEachWithSkill(Contexts& contexts, ComponentId<GameEntity> skill, bool player, Visit visit) {
  for (GameEntity& tower : contexts.game.GetGroup(GameMatcher::AllOf(skill))) {
    // Destroyed towers stay in the group until cleanup; counting them would give the wrong parity
    // for banners and the wrong squad for mechs.
    if (tower.isPlayer() == player && !tower.isDestroyed()) {
      visit(tower);
    }
  }
}

int CountWithSkill(Contexts& contexts, ComponentId<GameEntity> skill, bool player) {
  int count = 0;
  ForEachWithSkill(contexts, skill, player, [&](const GameEntity&) { ++count; });
  return count;
}

// Merges speed and crit separately, so two banners can each supply one of them: 0.2 and 0 followed
// by 0.1 and 0.3 leaves 0.2 and 0.3. Without an earlier boost the new values stand in for the old
// ones, and the maximum is simply what was given.
void ApplyBanner(GameEntity& tower, State shownAs, float speedUp, float critChanceUp) {
  const CyberBannerBoostComponent old = tower.hasCyberBannerBoost()
                                            ? tower.cyberBannerBoost()
                                            : CyberBannerBoostComponent{speedUp, critChanceUp};
  tower.ReplaceCyberBannerBoost(std::max(old.speedUp, speedUp),
                                std::max(old.critChanceUp, critChanceUp));
  ShowEffect(tower, shownAs, true);
  SetTowerEffectPriority(tower, shownAs, speedUp, 0);
  SetTowerEffectPriority(tower, shownAs, critChanceUp, 1);
}

// True only for a change to exactly this tier whose delay is already used up. One that is still
// waiting, or leads to another tier, does not count.
bool IsAboutToTake(const GameEntity& tower, int tier) {
  return tower.hasTowerDelayChangeTier() && tower.towerDelayChangeTier().value <= 0 &&
         tower.towerDelayChangeTier().tier == tier;
}

// Accepts null and entities that are not towers, so both thermophaser functions can be called with
// the result of a failed lookup.
bool IsThermophaser(const GameEntity* tower) {
  return tower && tower->hasTower() &&
         tower->tower().lib->FindEffect(TowerEffectType::THERMOPHASER);
}

// Takes the maximum of each value over the sources, so they do not add up: (0.3, 0.1) and (0.1,
// 0.4) give (0.3, 0.4). Since the list is kept, losing the strongest source falls back to the next
// one instead of ending the debuff.
void UpdateFactoryDebuff(GameEntity& monster) {
  const List<FactoryDebuffSource>& sources = monster.factoryDebuffSources().sources;
  FactoryDebuffComponent strongest;
  for (const FactoryDebuffSource& source : sources) {
    strongest.armorDecrease = std::max(strongest.armorDecrease, source.armorDecrease);
    strongest.slow = std::max(strongest.slow, source.slow);
  }
  if (!sources.empty()) {
    monster.ReplaceFactoryDebuff(strongest.armorDecrease, strongest.slow);
  } else if (monster.hasFactoryDebuff()) {
    monster.RemoveFactoryDebuff();
  }
  MonsterExtension::ShowEffect(monster, MonsterEffectState::FACTORY_DEBUFF, !sources.empty());
}

}  // namespace

// The state is a set of bits, so showing or hiding one effect leaves the others alone. The tower
// must already have the state component.
void TowerExtension::ShowEffect(GameEntity& tower, State effect, bool shown) {
  const State state = tower.towerEffectState().value;
  tower.ReplaceTowerEffectState(shown ? state | effect : state & ~effect);
}

// Repeated buffs do not add up; the stronger stays. After 0.2, a call with 0.1 leaves 0.2, so a
// weaker value takes hold only after `ClearAttackDmgUp`. Speed, crit chance and kill chance follow
// the same rule.
void AttackDmgUpExtension::ApplyAttackDmgUp(GameEntity& tower, float percent) {
  tower.ReplaceAttackDmgUp(
      tower.hasAttackDmgUp() ? std::max(percent, tower.attackDmgUp().effectValue) : percent);
  ShowEffect(tower, State::ATTACK_DMG_UP, true);
}

void AttackDmgUpExtension::ClearAttackDmgUp(GameEntity& tower) {
  // The test makes clearing a tower without the buff do nothing, so it may be called for any
  // tower.
  if (tower.hasAttackDmgUp()) {
    tower.RemoveAttackDmgUp();
    Hide(tower, State::ATTACK_DMG_UP);
  }
}

void AttackSpeedUpExtension::ApplyAttackSpeedUp(GameEntity& tower, float percent) {
  tower.ReplaceAttackSpeedUp(
      tower.hasAttackSpeedUp() ? std::max(percent, tower.attackSpeedUp().percent) : percent);
  ShowEffect(tower, State::ATTACK_SPEED_UP, true);
  SetTowerEffectPriority(tower, State::ATTACK_SPEED_UP, percent, 0);
}

void AttackSpeedUpExtension::ClearAttackSpeedUp(GameEntity& tower) {
  if (tower.hasAttackSpeedUp()) {
    tower.RemoveAttackSpeedUp();
    Hide(tower, State::ATTACK_SPEED_UP);
  }
}

void CritChanceUpExtension::ApplyCritChanceUp(GameEntity& tower, float chance) {
  tower.ReplaceCritChanceUp(tower.hasCritChanceUp() ? std::max(chance, tower.critChanceUp().chance)
                                                    : chance);
  ShowEffect(tower, State::CRIT_CHANCE_UP, true);
  SetTowerEffectPriority(tower, State::CRIT_CHANCE_UP, chance, 0);
}

void CritChanceUpExtension::ClearCritChanceUp(GameEntity& tower) {
  if (tower.hasCritChanceUp()) {
    tower.RemoveCritChanceUp();
    Hide(tower, State::CRIT_CHANCE_UP);
  }
}

void KillChanceUpExtension::ApplyKillChanceUp(GameEntity& tower, float chance) {
  tower.ReplaceKillChanceUp(tower.hasKillChanceUp() ? std::max(chance, tower.killChanceUp().chance)
                                                    : chance);
  ShowEffect(tower, State::KILL_CHANCE_UP, true);
}

void KillChanceUpExtension::ClearKillChanceUp(GameEntity& tower) {
  if (tower.hasKillChanceUp()) {
    tower.RemoveKillChanceUp();
    Hide(tower, State::KILL_CHANCE_UP);
  }
}

void ChainAttackPercentExtension::ApplyChainAttackPercent(GameEntity& tower, float percent) {
  // Here the latest percent replaces the former, even a higher one. Zero or less is ignored and
  // does not end a running buff; that takes `ClearChainAttackPercent`.
  if (percent > 0) {
    tower.ReplaceChainAttackPercent(percent);
    ShowEffect(tower, State::CHAIN, true);
  }
}

void ChainAttackPercentExtension::ClearChainAttackPercent(GameEntity& tower) {
  if (tower.hasChainAttackPercent()) {
    tower.RemoveChainAttackPercent();
    Hide(tower, State::CHAIN);
  }
}

bool CyberBannerExtension::UpdateCyberBannerTowersStatus(Contexts& contexts, bool player) {
  // An even number of banners is boosted: two are, one or three are not. With none the result is
  // true as well, though no tower is marked.
  const bool boosted = CountWithSkill(contexts, GameMatcher::CyberBannerTower, player) % 2 == 0;
  ForEachWithSkill(contexts, GameMatcher::CyberBannerTower, player, [&](GameEntity& banner) {
    banner.cyberBannerTower().isActive = boosted;
    banner.ReplaceTowerActive(boosted, banner.tier().value, 0);
  });
  return boosted;
}

// The crit of 0 cannot lower what a boosted banner gave before, since `ApplyBanner` keeps the
// maximum.
void CyberBannerExtension::ApplyCyberBanner(GameEntity& tower, float speed) {
  ApplyBanner(tower, State::CYBER_BANNER, speed, 0);
}

void CyberBannerExtension::ApplyCyberBanner(GameEntity& tower, float speed, float crit) {
  ApplyBanner(tower, State::CYBER_BANNER_BOOSTED, speed, crit);
}

void CyberBannerExtension::ClearCyberBannerBoost(GameEntity& tower) {
  if (tower.hasCyberBannerBoost()) {
    tower.RemoveCyberBannerBoost();
    // One component serves both kinds of banner, and both may have set their bit on the same
    // tower, so both are hidden.
    Hide(tower, State::CYBER_BANNER);
    Hide(tower, State::CYBER_BANNER_BOOSTED);
  }
}

void MechTowerExtension::UpdateMechTowersStatus(Contexts& contexts, bool player) {
  const int count = CountWithSkill(contexts, GameMatcher::MechTower, player);
  // Holds for 1, 4, 7 and 10 mechs. With 2 or 3 all of the side's mechs are inactive, and 13
  // leaves the right remainder but is above the limit.
  const bool active = count <= kMostActiveMechs && count % kMechSquad == 1;
  ForEachWithSkill(contexts, GameMatcher::MechTower, player, [&](GameEntity& mech) {
    mech.mechTower().isActive = active;
    mech.ReplaceTowerActive(active, mech.tier().value, 0);
  });
}

// Changes the mech's stored bonus as well as returning it, so it is to be called once for each
// hit: a second call for the same shot would add another step.
float MechTowerExtension::GetMechTowerAdditionalDamage(Contexts& contexts, const GameEntity& bullet,
                                                       const ProgressEntity& progressEntity) {
  // The mech may be gone by the time its bullet hits, and then there is no bonus.
  GameEntity* mech = Rules::FindByNid(contexts, bullet.owner().value);
  if (!mech || !bullet.hasTargetShotNum() || !mech->hasMechTower()) {
    return 0;
  }
  float& bonus = mech->mechTower().additionalDmg;
  // The first shot at a target starts the series again, so a bonus gathered on one target is not
  // carried to the next.
  if (bullet.targetShotNum().value <= 1) {
    bonus = 0;
    return 0;
  }
  const auto stat = [&](int position) {
    return EffectStat(progressEntity, mech->tier().value, TowerEffectType::MECH, position);
  };
  if (const float cap = stat(5); cap <= bonus) {
    return cap;
  }
  // The step is chosen by the bonus before it is added, and the bounds are inclusive. With steps
  // of 0.5, 1 and 2 and a cap of 10, the shots from the second on give 0.5, 1, 1.5, 2.5, 3.5 and
  // 5.5.
  bonus += stat(bonus <= kMechLowBonus ? 2 : bonus <= kMechMiddleBonus ? 3 : 4);
  return bonus;
}

// Starts the tower with a full period and no stacks. This must come before
// `CalcThermophaserBonusMult`, which reads the component without testing for it.
void ThermophaserExtention::SetThermophaser(GameEntity* tower,
                                            const ProgressEntity& towerProgress) {
  if (IsThermophaser(tower)) {
    tower->ReplaceThermophaser(
        EffectStat(towerProgress, tower->tier().value, TowerEffectType::THERMOPHASER, 1), 0);
  }
}

float ThermophaserExtention::CalcThermophaserBonusMult(GameEntity* tower,
                                                       const ProgressEntity& towerProgress) {
  if (!IsThermophaser(tower)) {
    return 1;
  }
  const auto stat = [&](int position) {
    return EffectStat(towerProgress, tower->tier().value, TowerEffectType::THERMOPHASER, position);
  };
  const float step = stat(0);
  const float period = stat(1);
  const float cap = stat(2);
  // The timer is only tested and refilled here, not run down. One call adds one stack at most,
  // however long ago the period ended.
  if (tower->thermophaser().timer <= 0) {
    tower->ReplaceThermophaser(period, tower->thermophaser().effectStacksCount + 1);
  }
  // The cap limits the bonus, not the stacks. With a step of 0.1 and a cap of 0.5, 3 stacks give
  // 1.3, while 8 stacks would add 0.8 and give 1.5.
  return std::min(step * tower->thermophaser().effectStacksCount, cap) + 1;
}

void ExtraTerrestrialExtension::ResetAllExtraTerrestrials(Contexts& contexts, bool player) {
  ForEachWithSkill(contexts, GameMatcher::ExtraTerrestrial, player,
                   [&](GameEntity& tower) { ResetExtraTerrestrialTimer(contexts, tower); });
}

// Takes the time from the tower's kind at its present tier, so a reset after a change of tier uses
// the new tier's value.
void ExtraTerrestrialExtension::ResetExtraTerrestrialTimer(Contexts& contexts, GameEntity& tower) {
  tower.ReplaceExtraTerrestrial(EffectStat(TowerExtension::KindOf(contexts, tower),
                                           tower.tier().value, TowerEffectType::EXTRATERRESTRIAL,
                                           0));
}

// Does not look for an entry of the same source. As a removal takes out the first match only, each
// call here needs one removal of its own. The monster must already have the source list.
void FactoryDebuffExtension::AddFactoryDebuffSource(GameEntity& monster, int sourceNID,
                                                    float armorDecrease, float slow) {
  monster.factoryDebuffSources().sources.push_back({sourceNID, armorDecrease, slow});
  UpdateFactoryDebuff(monster);
}

void FactoryDebuffExtension::RemoveFactoryDebuffSource(GameEntity& monster, int sourceNID) {
  List<FactoryDebuffSource>& sources = monster.factoryDebuffSources().sources;
  const int index = sources.FindIndex(
      [&](const FactoryDebuffSource& source) { return source.sourceNID == sourceNID; });
  // An unknown source changes nothing, so the debuff is left as it stands.
  if (index >= 0) {
    sources.RemoveAt(index);
    UpdateFactoryDebuff(monster);
  }
}

// Moves the tower up one tier when the buff begins and back down when it ends. At tier 3 the start
// orders a change to 4; if the buff ends before that is made, the tower is still at 3, the waiting
// change to 4 is found and dropped, and the tier stays 3. If it was made, the end orders a change
// from 4 to 3.
void TierBuffExtension::ApplyTierUp(GameEntity& tower, bool value) {
  // The flag allows one step for each change of the buff; without it, repeated calls with the same
  // value would move the tier again.
  if (tower.isUnderTierBuff() == value) {
    return;
  }
  ShowEffect(tower, State::BUFF_TIER_UP, value);
  tower.SetUnderTierBuff(value);
  const int step = value ? 1 : -1;
  const int tier = tower.tier().value + step;
  if (IsAboutToTake(tower, tower.tier().value - step)) {
    // The step the other way has not been made yet, so there is nothing to take back.
    tower.RemoveTowerDelayChangeTier();
  } else if (tier < 0) {
    // Tiers start at 0, so a tower that loses the buff at tier 0 has nothing to fall back to and
    // is destroyed.
    tower.ReplaceTowerDelayDestroy(0);
  } else {
    tower.ReplaceTowerDelayChangeTier(0, tier);
  }
}

}  // namespace qx
