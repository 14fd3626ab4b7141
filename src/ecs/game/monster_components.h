// The components of monsters. Shares are plain ratios, and timers count battle seconds.
#pragma once

#include "data/battle/battle_states.h"
#include "ecs/game/monster_logic_state.h"
#include "engine/base/types.h"
#include "engine/ecs/entity.h"
#include "engine/math/vector.h"

namespace qx {

class GameEntity;
struct LibBattleWave;
struct LibDefender;
struct LibMonster;
struct LibTower;
enum class MonsterLogicUpdateType : std::int32_t;

// The poison of one tower. `time` gathers toward the next tick; `player` is the side credited.
struct PoisonData {
  int towerNid = 0;
  float time = 0;
  float damage = 0;
  Ref<LibTower> libTower;
  bool player = false;
};

// The debuff of one factory path object.
struct FactoryDebuffSource {
  int sourceNID = 0;
  float armorDecrease = 0;
  float slow = 0;
};

// One running summon sequence, with the seconds spent in its present step. The `Id`s are those of
// the entity with `Defender`, with which it ends, of the defender's monster and of the summoned
// one, which is -1 when the suite had none left.
struct DefenderSummon {
  int step = 0;
  float time = 0;
  int holderId = 0;
  int defenderId = 0;
  int mobId = 0;
  Ref<LibDefender> lib;
  Ref<LibBattleWave> wave;
};

struct AuraAntiCritComponent {
  float multiplier = 0;
};

struct AuraAntiCritSourceComponent {
  float multiplier = 0;
  float radius = 0;
};

struct AuraInstakillImmunitySourceComponent {
  float radius = 0;
};

struct AuraSourceDistanceComponent {
  float value = 0;
};

struct AuraSpeedupComponent {
  float multiplier = 0;
};

struct AuraSpeedupSourceComponent {
  float radius = 0;
  float multiplier = 0;
};

struct BurningComponent {
  float dpsValue = 0;
};

// The side that gets the vital power for the kill, in place of the monster's own.
struct ChangeVpOwnerComponent {
  bool isPlayer = false;
};

// The time for which the monster still walks backward.
struct CronosImpactComponent {
  float timer = 0;
};

// The battle seconds until a dying entity is destroyed.
struct DeathComponent {
  float delay = 0;
};

struct DeathTriggerComponent {
  int death = 0;
};

// The siege defender's own monster, and the escorts that it has not yet sent into a wave.
struct DefenderComponent {
  EntityRef<GameEntity> self;
  List<EntityRef<GameEntity>> suite;
};

struct DefenderSummonTriggerComponent {
  int value = 0;
};

struct DefenseDownComponent {
  float percent = 0;
};

// The largest values among `FactoryDebuffSources`.
struct FactoryDebuffComponent {
  float armorDecrease = 0;
  float slow = 0;
};

struct FactoryDebuffSourcesComponent {
  List<FactoryDebuffSource> sources;
};

// One slow share for each hit that is kept.
struct FrostComponent {
  float effectMaxCount = 0;
  List<float> effectValues = List<float>::Empty();
};

// `baseh` leaves out what a boss took over from the monsters that it replaced.
struct HealthComponent {
  float current = 0;
  float max = 0;
  float baseh = 0;
};

// The infecting tower's `Id`.
struct InfectComponent {
  int towerId = 0;
};

struct MonsterComponent {
  Ref<LibMonster> lib;
};

struct MonsterDelayedDestroyComponent {
  float time = 0;
  float delay = 0;
};

struct MonsterEffectStateComponent {
  MonsterEffectState value{};
};

struct MonsterLogicCdModificatorComponent {
  float value = 0;
};

struct MonsterLogicSkillValueComponent {
  float value = 0;
};

// `logicIndex` is -1 before the first update.
struct MonsterLogicStateComponent {
  MonsterLogicUpdateType updeate{};
  int logicIndex = 0;
  int logicCycle = 0;
  List<Ref<MonsterLogicState>> states;
};

struct MonsterSpeedModificatorComponent {
  float value = 0;
};

// Shared by both sides' copies of one spawn, so that they make the same random choices.
struct MonsterWaveIndexComponent {
  int value = 0;
};

// A fixed offset from the path.
struct MoveDeltaComponent {
  Vec2 value;
};

struct MoveTimeComponent {
  float value = 0;
};

// Switches the walk animation; removed at the end of the frame.
struct MoveTriggerComponent {
  bool value = false;
  int move = 0;
};

struct PathDistanceComponent {
  float value = 0;
};

struct PoisonComponent {
  List<PoisonData> dots;
};

struct ShowVpValueComponent {
  bool show = false;
};

struct SleepComponent {
  float timer = 0;
};

struct SpeedComponent {
  float value = 0;
};

// A spent stun stays, so that a monster is stunned only once.
struct StunComponent {
  float time = 0;
  bool active = false;
};

struct TeleportedComponent {
  float nextTpChanceValue = 0;
};

// What killing the monster yields.
struct VitalPowerComponent {
  int value = 0;
};

// The share of speed that worm holes take.
struct WormHallEffectComponent {
  float value = 0;
};

}  // namespace qx
