// The components of towers. Shares are plain ratios, and timers count battle seconds.
#pragma once

#include <map>

#include "data/battle/battle_states.h"
#include "engine/base/types.h"
#include "engine/math/vector.h"

namespace qx {

struct LibBullet;
struct LibTower;

// How one of the player's towers stands to the drag that is going on: `ACTIVE` ones take the drop.
enum class MergeState : std::int32_t { NONE, DRAGED, ACTIVE, INACTIVE };

struct AttackComponent {
  float value = 0;
};

struct AttackDmgUpComponent {
  float effectValue = 0;
};

// The aim in degrees, counter-clockwise from +y.
struct AttackRotationComponent {
  float value = 0;
};

struct AttackSpeedComponent {
  float value = 0;
};

struct AttackSpeedUpComponent {
  float percent = 0;
};

// Asks the view for an attack animation; removed at the end of the frame.
struct AttackTriggerComponent {
  int attack = 0;
  float speed = 0;
};

struct CellSpeedUpComponent {
  float speedModifier = 0;
};

struct ChainAttackPercentComponent {
  float value = 0;
};

// The battle seconds gathered toward the next shot.
struct CooldownComponent {
  float value = 0;
};

struct CritChanceUpComponent {
  float chance = 0;
};

struct CronosTowerComponent {
  float timer = 0;
};

struct CyberBannerBoostComponent {
  float speedUp = 0;
  float critChanceUp = 0;
};

struct CyberBannerTowerComponent {
  bool isActive = false;
};

struct CyberwormComponent {
  float timer = 0;
};

struct ExtraTerrestrialComponent {
  float timer = 0;
};

struct FactoryTowerComponent {
  float timer = 0;
};

struct KillChanceUpComponent {
  float chance = 0;
};

struct MechTowerComponent {
  bool isActive = false;
  float additionalDmg = 0;
};

struct MergeStateComponent {
  MergeState value{};
};

struct RandomTransformComponent {
  float time = 0;
};

struct ShieldComponent {
  float time = 0;
};

struct ShotNumComponent {
  int value = 0;
};

// Whether the storm is on, and the time left in this phase.
struct SnowstormComponent {
  bool value = false;
  float time = 0;
};

struct SounderComponent {
  float timer = 0;
};

// Declared unique, like `Cyberworm` and `Snowstorm`, but every such tower has its own.
struct SpotlightComponent {
  int currentTargetNid = 0;
};

// The shots at the current target.
struct TargetShotNumComponent {
  int value = 0;
};

struct ThermophaserComponent {
  float timer = 0;
  int effectStacksCount = 0;
};

// Counted from 0.
struct TierComponent {
  std::uint16_t value = 0;
};

// Whether the tower's own effect is on, which variant of it, and how strongly it animates.
struct TowerActiveComponent {
  bool value = false;
  int index = 0;
  float power = 0;
};

// `progressId` is the `Id` of the deck tower's entity in the progress context.
struct TowerComponent {
  Ref<LibTower> lib;
  Ref<LibBullet> libBullet;
  Ref<LibBullet> libSpecialBullet;
  int progressId = 0;
};

// In the four delays, `value` is the battle seconds left.
struct TowerDelayChangeTierComponent {
  float value = 0;
  std::uint16_t tier = 0;
};

// `type` is a `LibTower` id of the side's deck.
struct TowerDelayChangeTypeComponent {
  float value = 0;
  std::uint16_t type = 0;
  int effect = 0;
};

struct TowerDelayDestroyComponent {
  float value = 0;
};

struct TowerDelaySilenceComponent {
  float value = 0;
};

// The `Id` of the tower under the player's finger.
struct TowerDragedComponent {
  int value = 0;
};

// Two strengths for each buff, which decide between competing markers.
struct TowerEffectPrioritiesComponent {
  std::map<TowerEffectState, List<float>> priorities;
};

struct TowerEffectStateComponent {
  TowerEffectState value{};
};

// The target's `Id`, or -1, and the battle time at which it was taken.
struct TowerLastTargetComponent {
  int tid = 0;
  float time = 0;
};

// Relative to the tower; zero without a target.
struct TrackTargetComponent {
  Vec2 pos;
  float height = 0;
};

struct TyphoonComponent {
  float time = 0;
  int step = 0;
};

struct VpAbsorbeComponent {
  float time = 0;
};

struct VpGenerateComponent {
  float time = 0;
};

struct WindComponent {
  float time = 0;
  bool active = false;
};

}  // namespace qx
