// Aiming and firing. Every peer turns its towers; only the master lets them shoot.
#pragma once

#include "battle/core/rules.h"
#include "engine/ecs/system.h"

namespace qx {

class KindStats;

class TowerAttackSystem : public System {
 public:
  explicit TowerAttackSystem(Contexts& contexts);

  void Execute() override;
  // Takes back the frame's animation triggers.
  void Cleanup() override;

  // The seconds between two shots. 0 for a tower that does not shoot.
  static float TowerAttackDelay(const Contexts& contexts, const GameEntity& tower);

 private:
  void UpdateTowers(bool player);
  void TowerAttack(GameEntity& tower, const KindStats& kind, float speed);
  const List<GameEntity*>& Candidates(const KindStats& kind);
  void FindTargets(const GameEntity& tower, const KindStats& kind, int limit);
  // By the tower's target type. `FindTargets` asks for one only for a limit of one.
  GameEntity* GetTarget(const GameEntity& tower, const List<GameEntity*>& candidates);
  void FindFewTargets(const GameEntity& tower, const List<GameEntity*>& candidates, int limit);
  static void CleanupTowers(GameGroup towers);

  Contexts& _contexts;
  GameGroup _triggered;
  List<GameEntity*> _monsters;
  List<GameEntity*> _candidates;
  List<GameEntity*> _targets;
};

// Keeps the way to its target on each tower whose view draws a beam.
class TrackTargetSystem : public System {
 public:
  explicit TrackTargetSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  GameGroup _towers;
};

}  // namespace qx
