// The tower skills that work over time and not through shots. Timers, phases and what is shown run
// on every peer; only the master deals damage, lays objects and changes towers.
#pragma once

#include "battle/combat/side_groups.h"
#include "engine/ecs/system.h"

namespace qx {

class KindStats;

// Runs one skill on each tower that has its component, the player's towers first.
class TowerSkillSystem : public System {
 public:
  void Execute() override;

 protected:
  TowerSkillSystem(Contexts& contexts, ComponentId<GameEntity> skill);
  virtual void Update(GameEntity& tower, const KindStats& kind) = 0;

  Contexts& _contexts;

 private:
  SideGroups _towers;
};

class VpGenerateSystem final : public TowerSkillSystem {
 public:
  explicit VpGenerateSystem(Contexts& contexts)
      : TowerSkillSystem(contexts, GameMatcher::VpGenerate) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

// Yields vital power while the tower has a target.
class VpAbsorbeSystem final : public TowerSkillSystem {
 public:
  explicit VpAbsorbeSystem(Contexts& contexts)
      : TowerSkillSystem(contexts, GameMatcher::VpAbsorbe) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

// Rest and rapid fire in turn.
class WindSystem final : public TowerSkillSystem {
 public:
  explicit WindSystem(Contexts& contexts) : TowerSkillSystem(contexts, GameMatcher::Wind) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

// Rest, rapid fire, and rapid fire that always crits.
class TyphoonSystem final : public TowerSkillSystem {
 public:
  explicit TyphoonSystem(Contexts& contexts) : TowerSkillSystem(contexts, GameMatcher::Typhoon) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

// After a wait the tower becomes any kind of its deck, one tier higher.
class RandomTransformSystem final : public TowerSkillSystem {
 public:
  explicit RandomTransformSystem(Contexts& contexts)
      : TowerSkillSystem(contexts, GameMatcher::RandomTransform) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

class ShieldSystem final : public TowerSkillSystem {
 public:
  explicit ShieldSystem(Contexts& contexts) : TowerSkillSystem(contexts, GameMatcher::Shield) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

class CyberwormSystem final : public TowerSkillSystem {
 public:
  explicit CyberwormSystem(Contexts& contexts)
      : TowerSkillSystem(contexts, GameMatcher::Cyberworm) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

class CronosSystem final : public TowerSkillSystem {
 public:
  explicit CronosSystem(Contexts& contexts)
      : TowerSkillSystem(contexts, GameMatcher::CronosTower) {}

 private:
  void Update(GameEntity& tower, const KindStats& kind) override;
};

// Lets the monsters' backward walks run out.
class CronosImpactSystem : public System {
 public:
  explicit CronosImpactSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  GameGroup _impacted;
};

// Hurts the monsters around a tower at intervals.
class SoundWavesSystem : public System {
 public:
  explicit SoundWavesSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  GameGroup _towers;
};

// Adds up the slow of each side's snowstorms, and frosts over the monsters under it.
class SnowstormSystem : public System {
 public:
  explicit SnowstormSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  SideGroups _towers;
  SideGroups _monsters;
  GameGroup _allTowers;
  GameGroup _allMonsters;
};

namespace SkillExtension {
// Each side's flow and storm percents as its towers stand, without running them: a client that has
// just restored its battle walks its monsters by them before its systems have run.
void SetPathPercents(Contexts& contexts);
}  // namespace SkillExtension

// Adds up what each side's flow towers do to the pace of the other side's monsters.
class FlowSystem : public System {
 public:
  explicit FlowSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  SideGroups _towers;
};

// A tower with this skill slows the opponent's towers of its own tier, or speeds up the partner's.
class AttackSpeedDownSystem : public System {
 public:
  explicit AttackSpeedDownSystem(Contexts& contexts) : _contexts(contexts) {}
  void Execute() override;
  // Also once after a restore, so that the slowing towers look engaged before the battle runs.
  void Warp();

 private:
  Contexts& _contexts;
  List<GameEntity*> _playerTowers;
  List<GameEntity*> _enemyTowers;
};

}  // namespace qx
