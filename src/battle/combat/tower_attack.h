// The shots of towers. A form that takes a server record applies it, and does nothing when the
// shot's owner is gone; the others that make a bullet are the master's, and send that record.
// `speed` is the pace of the attack animation, which also shortens the bullet's wait.
#pragma once

namespace qx {

class GameEntity;
class ProgressEntity;
struct Contexts;
struct MonsterVpAbsorbeData;
struct TowerAttackData;
struct TowerAttackPathData;
struct TowerLoseTargetData;

namespace TowerExtension {

// With the side's and the neighbours' buffs. 0 without a tower.
float GetTowerCritChance(const Contexts& contexts, const GameEntity* tower,
                         const ProgressEntity& progress);

// A shot at a monster, or a rebound when `owner` is a bullet.
void TowerAttack(Contexts& contexts, GameEntity& owner, GameEntity& target, float speed, bool crit,
                 bool special);
void TowerAttack(Contexts& contexts, const TowerAttackData& data);

// A shot at a point of the path. `pottl` is the lifetime of the object that it leaves.
void TowerAttackPath(Contexts& contexts, GameEntity& owner, float pathDistance, float speed,
                     bool crit, bool special, float pottl, bool invertPath);
void TowerAttackPath(Contexts& contexts, const TowerAttackPathData& data);

// For any peer: notes what the tower aims at, and since when. Null is nothing.
void TowerLastTarget(Contexts& contexts, GameEntity& tower, const GameEntity* target,
                     float battleTime);

// The master's tower has found no target for a shot and aims at nothing; tells the clients, which
// see no such shot.
void TowerLoseTarget(Contexts& contexts, GameEntity& tower);
void TowerLoseTarget(Contexts& contexts, const TowerLoseTargetData& data);

// Marks a monster as drained, so that other draining towers pass it over.
void MonsterVpAbsorbe(Contexts& contexts, GameEntity& monster, bool absorbe);
void MonsterVpAbsorbe(Contexts& contexts, const MonsterVpAbsorbeData& data);

}  // namespace TowerExtension
}  // namespace qx
