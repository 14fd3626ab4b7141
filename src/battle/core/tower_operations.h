// Building, grading, changing and destroying towers. A form that takes a server record applies it,
// and does nothing when a tower or kind that it names is gone; a `Base` form is for any peer and
// sends nothing; the others are the master's, and send the record.
#pragma once

#include "battle/core/rules.h"
#include "data/wire/tower_events.h"

namespace qx {

namespace ProgressExtension {

// Whether the local player's first builds and merge are laid out for a beginner.
bool IsFirstPvpBattle(const Contexts& contexts);

GameEntity& BuildTowerBase(Contexts& contexts, int nid, Vec2Int fpos, const TowerProgress& tower,
                           std::uint16_t tier, bool player);
void Build(Contexts& contexts, const TowerBuildData& data);
// A paid build. False when the side cannot pay or has no free cell.
bool BuildServer(Contexts& contexts, bool player);
// Chooses the free cell of the next build, and its kind into `tower`.
Vec2Int FindNewFpos(Contexts& contexts, bool player, const List<Ref<TowerProgress>>& towers,
                    Ref<TowerProgress>& tower);
// Null when the side cannot pay or has no free cell.
GameEntity* BuildCustomTower(Contexts& contexts, const Ref<TowerProgress>& towerProgress,
                             std::uint16_t tier, bool player, bool isFree);

// Whether the kind has a further grade, and the side the vital power for it.
bool CanPayGrade(const Contexts& contexts, const ProgressEntity& kind, bool player);
// `tpid` is the `Id` of the kind's progress entity. False at the top grade, with too little vital
// power and on an empty field.
bool GradeUp(Contexts& contexts, int tpid, bool player);
void GradeUp(Contexts& contexts, const TowerGradeUpData& data);
// False at grade 0.
bool GradeDown(Contexts& contexts, int tpid, bool player);
void GradeDownNetwork(Contexts& contexts, const TowerGradeDownData& data);

void TowerDestroy(Contexts& contexts, GameEntity& tower, bool player);
void TowerDestroy(Contexts& contexts, const TowerDestroyData& data);

// Gives the tower that takes the cell and the tier; null, with nothing changed, without a kind.
GameEntity* TowerChangeType(Contexts& contexts, GameEntity& tower, const Ref<TowerProgress>& tp,
                            int effect, bool player);
GameEntity* TowerChangeType(Contexts& contexts, const TowerChangeTypeData& data);

void TowerChangeTier(Contexts& contexts, GameEntity& tower, std::uint16_t tier, bool player);
void TowerChangeTier(Contexts& contexts, const TowerChangeTierData& data);

// These arm a change, which `TowerUpdateSysyem` carries out. `effect` travels from the owner, if
// there is one, to the tower; `targetEffect` plays at the tower.
void TowerDelayDestroy(Contexts& contexts, const GameEntity* owner, GameEntity& tower, float delay,
                       int effect, int targetEffect);
void TowerDelayDestroy(Contexts& contexts, const TowerDelayDestroyData& data);
void TowerDelaySilence(Contexts& contexts, const GameEntity* owner, GameEntity& tower, float delay,
                       int effect);
void TowerDelaySilence(Contexts& contexts, const DelaySilenceData& data);
void TowerDelayChangeTier(Contexts& contexts, const GameEntity* owner, GameEntity& tower,
                          float delay, int effect, int targetEffect, std::uint16_t tier);
void TowerDelayChangeTier(Contexts& contexts, const TowerDelayChangeTierData& data);
// `type` is the library id of a kind of the side's deck. Only clients show the effect.
void TowerDelayChangeType(Contexts& contexts, GameEntity& tower, std::uint16_t type, float delay,
                          int effect);
void TowerDelayChangeType(Contexts& contexts, const TowerDelayChangeTypeData& data);

// For any peer: pays out what the tower yields as it goes, flags it `Destroyed` and frees the
// monster that it was draining. Its cell is left to the caller.
void RetireTower(Contexts& contexts, GameEntity& tower);
void RaiseMaxTier(Contexts& contexts, int tier, bool player);

// For any peer, after every change of a side's field: works out anew what its towers give each
// other.
void RefreshTowerEffects(Contexts& contexts, bool player);
// The same without the tiers that hyper brains lend. These depend on what the field was before, so
// they must not be worked out between two moves of a shake.
void RefreshTowerBuffs(Contexts& contexts, bool player);

// A buff for the tower of a cell's grid id: nothing for a free cell or a receiver whose aim the
// buff does not reach. Each keeps the larger of the present and the offered value.
void TryApplyCritChanceUp(const Contexts& contexts, int id, float chance);
void TryApplyAttackSpeedUp(const Contexts& contexts, int id, float percent);
void TryApplyCyberBanner(const Contexts& contexts, int id, float speed);
void TryApplyCyberBannerBoosted(const Contexts& contexts, int id, float speed, float crit);
void TryApplyKillChanceUp(const Contexts& contexts, int id, float chance);
void TryApplyAttackDmgUp(const Contexts& contexts, int id, float percent);

}  // namespace ProgressExtension

namespace TierChangeVpExtension {

// Some kinds yield vital power whenever a tower of theirs leaves its tier, by merge, change or
// removal. Other kinds: nothing.
void TierChange(Contexts& contexts, const GameEntity& tower);

}  // namespace TierChangeVpExtension
}  // namespace qx
