/*
 * Lists the combat systems in their running order, so that each one works on what those above it
 * have left in the frame.
 */
#include "battle/combat/combat_systems.h"

#include "battle/combat/aura_systems.h"
#include "battle/combat/bullet_systems.h"
#include "battle/combat/held_events_system.h"
#include "battle/combat/monster_logic_system.h"
#include "battle/combat/monster_wave_system.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/skill_systems.h"
#include "battle/combat/status_systems.h"
#include "battle/combat/tower_attack_systems.h"
#include "battle/core/special_cells.h"

namespace qx {

CombatSystems::CombatSystems(Contexts& contexts) {
  // Due events of the waves' queue are applied before a wave or a monster's logic runs.
  Add<HeldEventsSystem>(contexts, &GameContext::heldForWaves);
  Add<MonsterWaveSystem>(contexts);
  Add<MonsterLogicSystem>(contexts);
  Add<AuraAntiCritSystem>(contexts);
  Add<AuraInstakillImmunitySystem>(contexts);
  Add<AuraSpeedupSystem>(contexts);
  Add<TowerAttackSystem>(contexts);
  // With no queue named, this one takes `heldEvents`. Standing below the monsters' logic, it
  // cannot cost them this frame's step.
  Add<HeldEventsSystem>(contexts);
  Add<ShieldSystem>(contexts);
  Add<CyberwormSystem>(contexts);
  Add<CronosSystem>(contexts);
  // Resolving stands before moving, so a bullet that arrives in this frame is resolved in the
  // next.
  Add<BulletAttackSystem>(contexts);
  Add<BulletMoveSystem>(contexts);
  Add<PathObjectMoveSystem>(contexts);
  Add<PathObjectSystem>(contexts);
  Add<TrackTargetSystem>(contexts);
  Add<SpecialCellsSystem>(contexts);
  Add<PoisonSystem>(contexts);
  Add<StunSystem>(contexts);
  Add<SleepSystem>(contexts);
  Add<VpGenerateSystem>(contexts);
  Add<VpAbsorbeSystem>(contexts);
  Add<WindSystem>(contexts);
  Add<SnowstormSystem>(contexts);
  Add<FlowSystem>(contexts);
  Add<AttackSpeedDownSystem>(contexts);
  Add<RandomTransformSystem>(contexts);
  // Follows the random transforms directly, ahead of the systems below.
  Add<HeldEventsSystem>(contexts, &GameContext::heldForTransforms);
  Add<TyphoonSystem>(contexts);
  Add<BurningSystem>(contexts);
  Add<SoundWavesSystem>(contexts);
  Add<CronosImpactSystem>(contexts);
}

}  // namespace qx
