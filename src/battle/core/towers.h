// Towers as entities: their creation, their places on the board, their stats and their targets.
#pragma once

#include "battle/core/rules.h"
#include "data/battle/tower_effect_type.h"

namespace qx {

struct LibStat;

namespace TowerExtension {

// At tier 0; the caller writes the grid. `tp` is the kind's progress entity. Fails, and makes
// nothing, when `nid` is taken.
GameEntity& CreateTower(Contexts& contexts, int nid, const Ref<LibTower>& lib,
                        const Ref<LibBullet>& libBullet, const Ref<LibBullet>& libSpecialBullet,
                        const ProgressEntity& tp, Vec2 pos, Vec2Int fieldPos, bool player);
// Creates a tower of a deck's kind and writes it into its cell.
GameEntity& PlaceTower(Contexts& contexts, int nid, const TowerProgress& kind, Vec2Int cell,
                       std::uint16_t tier, bool player);

// The world position of a cell's centre on the player's and on the enemy's field. The enemy's
// field is the player's turned half round.
Vec2 PFPosToWPos(const Contexts& contexts, Vec2Int cell);
Vec2 EFPosToWPos(const Contexts& contexts, Vec2Int cell);
// The way back: the cell under a world position on either field. It may lie outside.
Vec2Int PWPosToFPos(const Contexts& contexts, Vec2 pos);
Vec2Int EWPosToFPos(const Contexts& contexts, Vec2 pos);

// Null for a free cell and outside the field.
GameEntity* TowerAt(const Contexts& contexts, Vec2Int cell, bool player);
// The tower under a world position.
GameEntity* GetTower(const Contexts& contexts, Vec2 pos, bool player);
// Null unless the network id names a tower.
GameEntity* FindTower(const Contexts& contexts, int nid);
// The same, and null for one that is flagged `Destroyed`.
GameEntity* FindLiveTower(const Contexts& contexts, int nid);
// The network id of the tower that fired a bullet, also of one that a rebound carries on.
int FiringTowerNid(const GameEntity& bullet);
// In scan order, in the shared scratch list: the next call refills it.
List<GameEntity*>& GetTowers(const Contexts& contexts, bool player);

// Fills `tmp` with what the side's towers may shoot at, the furthest along its path first.
List<GameEntity*>& GetMonsters(const Contexts& contexts, List<GameEntity*>& tmp, bool player);

// The progress entity of the tower's kind.
ProgressEntity& KindOf(const Contexts& contexts, const GameEntity& tower);
inline bool HasEffect(const ProgressEntity& kind, TowerEffectType effect) {
  return kind.towerEffects().IsEffect(effect);
}
// Whether there is a tier above the tower's.
bool CanRise(const Contexts& contexts, const GameEntity& tower);

float CalcStat(int startLevel, int level, int grade, int tier, const LibStat& stat);
// With the kind's level and present grade. 0 without a kind.
float CalcStat(const ProgressEntity* progress, int tier, const LibStat& stat);
// Fails when the kind lacks the effect or the effect that stat.
float EffectStat(const ProgressEntity& kind, int tier, TowerEffectType effect, int position);

}  // namespace TowerExtension

// The strengths by which a tower's view chooses between the markers of overlapping buffs. Each buff
// has two slots.
namespace TowerEffectPrioritiesExtension {

void SetTowerEffectPriority(GameEntity& tower, TowerEffectState effect, float priority,
                            int subIndex);
void RemoveTowerEffectPriority(GameEntity& tower, TowerEffectState effect);
// Whether the marker of `effect` wins over that of `then` on a tower in `state`. A tie loses.
bool IsPrefered(const TowerEffectPrioritiesComponent& pc, TowerEffectState state,
                TowerEffectState effect, int subIndex, TowerEffectState then, int thenSubIndex);
// The buffs of `state` whose markers the tower's view shows: of two that share a marker only the
// stronger, and at equal strength the plain buff's, unless a banner's marker shows for its other
// slot. CHAIN and TYPHOON have none.
TowerEffectState ShownMarks(const TowerEffectPrioritiesComponent& pc, TowerEffectState state);

}  // namespace TowerEffectPrioritiesExtension
}  // namespace qx
