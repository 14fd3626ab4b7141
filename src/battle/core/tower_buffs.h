// The states that tower skills leave on towers and monsters. They are the same on every peer and
// send nothing. Values are shares; of two buffs of one sort a tower keeps the larger.
#pragma once

#include "battle/core/rules.h"

namespace qx {

namespace TowerExtension {
// Sets or clears bits of the tower's `TowerEffectState`, which its view follows.
void ShowEffect(GameEntity& tower, TowerEffectState effect, bool shown);
}  // namespace TowerExtension

namespace AttackDmgUpExtension {
void ApplyAttackDmgUp(GameEntity& tower, float percent);
void ClearAttackDmgUp(GameEntity& tower);
}  // namespace AttackDmgUpExtension

namespace AttackSpeedUpExtension {
void ApplyAttackSpeedUp(GameEntity& tower, float percent);
void ClearAttackSpeedUp(GameEntity& tower);
}  // namespace AttackSpeedUpExtension

namespace CritChanceUpExtension {
void ApplyCritChanceUp(GameEntity& tower, float chance);
void ClearCritChanceUp(GameEntity& tower);
}  // namespace CritChanceUpExtension

namespace KillChanceUpExtension {
void ApplyKillChanceUp(GameEntity& tower, float chance);
void ClearKillChanceUp(GameEntity& tower);
}  // namespace KillChanceUpExtension

namespace ChainAttackPercentExtension {
// Nothing unless `percent` is above 0.
void ApplyChainAttackPercent(GameEntity& tower, float percent);
void ClearChainAttackPercent(GameEntity& tower);
}  // namespace ChainAttackPercentExtension

namespace CyberBannerExtension {
// Banners are boosted while their side has an even number of them, which is the result.
bool UpdateCyberBannerTowersStatus(Contexts& contexts, bool player);
void ApplyCyberBanner(GameEntity& tower, float speed);
// The boosted form.
void ApplyCyberBanner(GameEntity& tower, float speed, float crit);
void ClearCyberBannerBoost(GameEntity& tower);
}  // namespace CyberBannerExtension

namespace MechTowerExtension {
// Mechs are active while their side has 1, 4, 7 or 10 of them.
void UpdateMechTowersStatus(Contexts& contexts, bool player);
// Once for each hit: the share of extra damage, which grows while the tower keeps its target.
float GetMechTowerAdditionalDamage(Contexts& contexts, const GameEntity& bullet,
                                   const ProgressEntity& progressEntity);
}  // namespace MechTowerExtension

namespace ThermophaserExtention {
void SetThermophaser(GameEntity* tower, const ProgressEntity& towerProgress);
// Once for each hit: the factor on its damage. A hit after a full period adds a stack.
float CalcThermophaserBonusMult(GameEntity* tower, const ProgressEntity& towerProgress);
}  // namespace ThermophaserExtention

// A build or a merge starts the burst of the side's extraterrestrials anew.
namespace ExtraTerrestrialExtension {
void ResetAllExtraTerrestrials(Contexts& contexts, bool player);
void ResetExtraTerrestrialTimer(Contexts& contexts, GameEntity& tower);
}  // namespace ExtraTerrestrialExtension

// A monster suffers the largest values among its sources.
namespace FactoryDebuffExtension {
void AddFactoryDebuffSource(GameEntity& monster, int sourceNID, float armorDecrease, float slow);
// Removes the first source with that id.
void RemoveFactoryDebuffSource(GameEntity& monster, int sourceNID);
}  // namespace FactoryDebuffExtension

namespace TierBuffExtension {
// Arms the tier that a tower gains beside a hyper brain, or loses with it; from tier 0 it falls to
// its destruction.
void ApplyTierUp(GameEntity& tower, bool value);
}  // namespace TierBuffExtension

}  // namespace qx
