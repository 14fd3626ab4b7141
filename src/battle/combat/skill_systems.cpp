/*
 * Advances the tower skills that run on timers, frame by frame and only while the battle runs.
 * TowerSkillSystem::Execute finds a tower's KindStats and hands both to Update, where a timer kept
 * in the tower's own component decides when the skill acts. Storm, flow and rate-of-fire skills
 * work on whole sides instead: they add up what the towers give and overwrite values held by Side.
 * SetPathPercents computes the flow and storm values from the same helpers without moving a timer.
 */
#include "battle/combat/skill_systems.h"

#include <optional>

#include "battle/combat/kind_stats.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/battle_progress.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_operations.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_tower.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

using enum TowerEffectType;
using NetworkExtension::IsMaster;
using Towers = List<GameEntity*>;

constexpr int kVpSound = StringHash("TowerWell");

// By step, the stat that holds its length.
constexpr int kTyphoonStepLengths[] = {3, 1, 2};

// A cast puts off the tower's next shot by this many seconds, and has an animation of its own.
constexpr float kCastTime = 2;
constexpr int kCastAnimation = 1;
constexpr float kWormCastSpeed = 1.3f;
constexpr float kCronosCastSpeed = 2;
// Clear of the path's start, at which a drifting object ends.
constexpr float kNearestCast = 0.1f;

bool IsCoop(const Contexts& contexts) {
  return Rules::Battle(contexts).type == BattleType::COOP;
}

// Runs a timer for one frame. True, with the period taken off, when it has reached that.
bool Elapses(const Contexts& contexts, float& timer, float period) {
  timer += Rules::Delta(contexts);
  if (timer < period) {
    return false;
  }
  // Keeps the overshoot, so that the pace does not depend on the frame length: with a period of 1,
  // a timer of 1.02 goes on from 0.02. A frame longer than the period still gives one true, and
  // the rest counts in the frames after it.
  timer -= period;
  return true;
}

// Pays for each full period of the frame, shown at `source`. Without one the periods just pass.
void YieldVitalPower(Contexts& contexts, const GameEntity& tower, const KindStats& kind,
                     TowerEffectType effect, float& timer, const GameEntity* source) {
  const float period = kind.Period(kind.Stat(effect, 1));
  // Unlike Elapses, this settles a long frame at once: with a period of 2 and a timer at 5 it pays
  // at 5 and at 3, and leaves 1. The period must be above zero, or the loop would not end.
  for (timer += Rules::Delta(contexts); period <= timer; timer -= period) {
    if (source) {
      const int amount = RoundToInt(kind.Stat(effect, 0));
      ProgressExtension::ChangeVp(contexts, amount, tower.isPlayer());
      EffectExtension::ShowAt(contexts, EffectHashes::VpAddEffect, *source)->AddVp(amount);
      SoundExtension::PlaySound(contexts, kVpSound);
    }
  }
}

void BeginCast(GameEntity& tower, float animationSpeed) {
  // The cooldown counts up towards the shot, so taking time off delays it. It may fall below zero:
  // 0.5 becomes -1.5.
  tower.cooldown().value -= kCastTime;
  tower.ReplaceAttackTrigger(kCastAnimation, animationSpeed);
}

// Both callers ask IsMaster first, so a client draws no random number here.
float AnyDistance(Contexts& contexts, const GameEntity& tower, float from) {
  return RandomExtension::RandomRange(contexts, from,
                                      Side::Path(contexts, tower.isPlayer()).length());
}

// A client does nothing here, though its timer in the calling system has run and started over like
// the master's.
void CastAtPath(Contexts& contexts, GameEntity& tower, float nearest, float ttl) {
  if (IsMaster(contexts)) {
    TowerExtension::TowerAttackPath(contexts, tower, AnyDistance(contexts, tower, nearest),
                                    /*speed=*/0,
                                    /*crit=*/false, /*special=*/true, ttl, /*invertPath=*/false);
  }
}

void EmitSoundWave(Contexts& contexts, const GameEntity& tower, const KindStats& kind) {
  if (!IsMaster(contexts)) {
    // The view sizes the wave by its tier.
    EffectExtension::ShowAt(contexts, EffectHashes::SounderSkillFX, tower)
        ->AddTier(tower.tier().value);
    return;
  }
  const float radius = kind.Stat(SOUNDER, 1);
  const float damage = kind.Stat(SOUNDER, 2);
  // In co-op the wave reaches the monsters of both sides, else only those that Side::Monsters
  // gives for the tower's side.
  const GameGroup monsters = IsCoop(contexts) ? contexts.game.monstersGroup().allMonsters
                                              : Side::Monsters(contexts, tower.isPlayer());
  for (GameEntity& monster : monsters) {
    // The edge of the radius counts as inside, and the damage does not fall with distance.
    if (Distance(monster.position().value, tower.position().value) <= radius) {
      MonsterExtension::MonsterDamage(contexts, tower.tower().lib, tower.tower().libBullet, monster,
                                      damage, MonsterDamageFlags::NONE, tower.isPlayer());
    }
  }
}

// Runs the tower's storm for one frame, and tells whether it blows. A new one starts with a lull.
bool RunSnowstorm(Contexts& contexts, GameEntity& tower, const KindStats& kind) {
  if (!tower.hasSnowstorm()) {
    // Starts as a storm with no time left, so that the first frame below flips it to the lull and
    // loads the lull's length from stat 3.
    tower.AddSnowstorm(true, 0);
  }
  SnowstormComponent& storm = tower.snowstorm();
  storm.time -= Rules::Delta(contexts);
  if (storm.time <= 0) {
    storm.value = !storm.value;
    // Added to the overshoot and not assigned, so that the cycle keeps its length: a time of -0.02
    // and a lull of 3 give 2.98.
    storm.time += kind.Stat(SNOWSTORM, storm.value ? 2 : 3);
    if (storm.value) {
      EffectExtension::ShowAt(contexts, EffectHashes::CryoGunSkill, tower);
    }
  }
  return storm.value;
}

// The share of speed that the towers' storms take from the monsters, as they blow now.
float StormSlowOf(const Contexts& contexts, GameGroup towers) {
  float slow = 0;
  for (const GameEntity& tower : towers) {
    const auto kind = KindStats::Of(contexts, tower);
    // The component can be missing when SetPathPercents asks before the storms have run; such a
    // tower counts as calm.
    if (kind && kind->Has(SNOWSTORM) && tower.hasSnowstorm() && tower.snowstorm().value) {
      // Tiers count from zero, hence the + 1: with 0.05 in stat 0, a tower of tier 2 adds 0.15.
      // After each addition the sum is held to the cap of the tower just added, stat 1.
      slow =
          std::min(slow + kind->Stat(SNOWSTORM, 0) * (kind->tier() + 1), kind->Stat(SNOWSTORM, 1));
    }
  }
  return slow;
}

// The share of speed that the flow towers of a side give the other side's monsters.
float FlowOf(const Contexts& contexts, GameGroup towers) {
  float sum = 0;
  for (const GameEntity& tower : towers) {
    if (const auto kind = KindStats::Of(contexts, tower); kind && kind->Has(FLOW)) {
      sum += kind->Stat(FLOW, 0) * (kind->tier() + 1);
      // Only co-op has a cap. Elsewhere the sum grows with each flow tower.
      sum = IsCoop(contexts) ? std::min(sum, kind->Stat(FLOW, 1)) : sum;
    }
  }
  return sum;
}

// Gives the share of speed that the towers' storms take from the monsters.
float RunSnowstorms(Contexts& contexts, GameGroup towers, GameGroup monsters) {
  for (GameEntity& tower : towers) {
    if (const auto kind = KindStats::Of(contexts, tower); kind && kind->Has(SNOWSTORM)) {
      RunSnowstorm(contexts, tower, *kind);
    }
  }
  // Summed once all storms have moved on, so that the slow and the frost shown below match the
  // phases of this very frame.
  const float slow = StormSlowOf(contexts, towers);
  for (GameEntity& monster : monsters) {
    // ShowEffect replaces the component even when nothing differs, so it is called only for
    // monsters whose flag has to change.
    if (HasFlag(monster.monsterEffectState().value, MonsterEffectState::STORM) != (slow > 0)) {
      MonsterExtension::ShowEffect(monster, MonsterEffectState::STORM, slow > 0);
    }
  }
  return slow;
}

// Each side's storm percent from `slowOf` (towers, side): in co-op one for all towers and monsters,
// else each side's own, the enemy's only in a battle between players.
template <class SlowOf>
void SetStormPercents(const Contexts& contexts, const SideGroups& towers, GameGroup allTowers,
                      SlowOf slowOf) {
  if (IsCoop(contexts)) {
    // Called once for both sides on purpose: from SnowstormSystem slowOf also advances the storms,
    // and a second call would run each timer twice in a frame.
    const float slow = slowOf(allTowers, std::nullopt);
    Side::SnowstormPercent(contexts, true) = slow;
    Side::SnowstormPercent(contexts, false) = slow;
    return;
  }
  for (const bool player : kSides) {
    // Where the enemy's side is skipped, its percent stays as it was and is not set to zero.
    if (player || IsPvpLike(Rules::Battle(contexts).type)) {
      Side::SnowstormPercent(contexts, player) = slowOf(towers[player], player);
    }
  }
}

bool HasTier(const Towers& towers, int tier) {
  return towers.Find([tier](const GameEntity* tower) { return tower->tier().value == tier; });
}

// Writes by tier what the sources do to the targets' rate of fire, and shows it on both.
void WarpTime(const Contexts& contexts, const Towers& sources, const Towers& targets,
              List<float>& shares) {
  const bool hostile = IsPvpLike(Rules::Battle(contexts).type);
  // The sources add to what is there, so old sums go first, and with them the share of towers that
  // have left. The list needs a slot for each tier beforehand, as it is indexed by tier and does
  // not grow here.
  std::fill(shares.begin(), shares.end(), 0);
  for (GameEntity* source : sources) {
    const auto kind = KindStats::Of(contexts, *source);
    if (!kind || !kind->Has(ATTACK_SPEED_DOWN)) {
      continue;
    }
    const float share = kind->Stat(ATTACK_SPEED_DOWN, 0);
    // Sources of one tier add up without a cap: two with 0.2 at tier 1 make shares[1] 0.4.
    shares[kind->tier()] += share;
    // A source looks engaged only while a target of its own tier stands on the board, as its share
    // reaches no other tier.
    const bool engaged = share > 0 && HasTier(targets, kind->tier());
    if (source->towerActive().value != engaged) {
      source->ReplaceTowerActive(engaged, engaged && !hostile ? 1 : 0, 0);
    }
  }
  const TowerEffectState shownAs =
      hostile ? TowerEffectState::TIME_DOWN : TowerEffectState::TIME_UP;
  for (GameEntity* target : targets) {
    const bool warped = shares[target->tier().value] > 0;
    // A tower whose target type is NONE gets no sign, though the share of its tier is written all
    // the same. The others are touched only on a change.
    if (target->tower().lib->targetType != TowerTargetType::NONE &&
        HasFlag(target->towerEffectState().value, shownAs) != warped) {
      TowerExtension::ShowEffect(*target, shownAs, warped);
    }
  }
}

}  // namespace

TowerSkillSystem::TowerSkillSystem(Contexts& contexts, ComponentId<GameEntity> skill)
    : _contexts(contexts), _towers(contexts, skill) {}

void TowerSkillSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (const bool player : kSides) {
    for (GameEntity& tower : _towers[player]) {
      // A tower without a known kind is passed over with its timer standing still, so Update can
      // rely on its stats.
      if (const auto kind = KindStats::Of(_contexts, tower)) {
        Update(tower, *kind);
      }
    }
  }
}

void VpGenerateSystem::Update(GameEntity& tower, const KindStats& kind) {
  // Silence stops the timer and does not reset it: a tower silenced halfway through a period has
  // half of it left afterwards.
  if (!tower.isSilence()) {
    YieldVitalPower(_contexts, tower, kind, VP_GENERATE, tower.vpGenerate().time, &tower);
  }
}

void VpAbsorbeSystem::Update(GameEntity& tower, const KindStats& kind) {
  if (!tower.isSilence()) {
    // The last target is where the payment is shown. When it cannot be found the timer still runs,
    // so that no unpaid periods pile up for the next target.
    YieldVitalPower(_contexts, tower, kind, VP_ABSORBE, tower.vpAbsorbe().time,
                    Rules::FindById(_contexts, tower.towerLastTarget().tid));
  }
}

void WindSystem::Update(GameEntity& tower, const KindStats& kind) {
  WindComponent& wind = tower.wind();
  // The period is that of the phase now ending. With 4 in stat 1 and 6 in stat 2, a resting tower
  // turns active after 6 and rests again 4 later. Silence is not asked for, so the phases go on
  // under it.
  if (Elapses(_contexts, wind.time, kind.Stat(WIND, wind.active ? 1 : 2))) {
    wind.active = !wind.active;
    tower.ReplaceTowerActive(wind.active, 0, 0);
    TowerExtension::ShowEffect(tower, TowerEffectState::WIND, wind.active);
  }
}

void TyphoonSystem::Update(GameEntity& tower, const KindStats& kind) {
  constexpr int kSteps = std::ssize(kTyphoonStepLengths);
  TyphoonComponent& typhoon = tower.typhoon();
  // A snapshot may bring any number.
  const int step = typhoon.step = typhoon.step < 0 || typhoon.step >= kSteps ? 0 : typhoon.step;
  // The steps run 0, 1, 2 and back to 0, and last as long as stats 3, 1 and 2 say.
  if (Elapses(_contexts, typhoon.time, kind.Stat(TYPHOON, kTyphoonStepLengths[step]))) {
    typhoon.step = (step + 1) % kSteps;
    // The second value tells the two firing steps apart: step 1 gives true and 0, step 2 true and
    // 1, while the rest gives false and -1.
    tower.ReplaceTowerActive(typhoon.step > 0, typhoon.step - 1, 0);
    TowerExtension::ShowEffect(tower, TowerEffectState::TYPHOON, typhoon.step > 0);
  }
}

void RandomTransformSystem::Update(GameEntity& tower, const KindStats& kind) {
  if (tower.isSilence()) {
    return;
  }
  const float time = tower.randomTransform().time += Rules::Delta(_contexts);
  // The timer is not set back here. A client just counts on past the wait, and only the master
  // goes further.
  if (!IsMaster(_contexts) || time < Round(kind.Stat(RANDOM_TRANSFORM, 0))) {
    return;
  }
  const bool player = tower.isPlayer();
  // Drawn from the whole deck, so the kind that the tower already has may come up again.
  const Ref<TowerProgress> successor =
      RandomExtension::Pick(_contexts, Side::Deck(_contexts, player));
  // A tower that cannot rise still changes its kind, at the tier it has.
  if (TowerExtension::CanRise(_contexts, tower)) {
    ProgressExtension::TowerChangeTier(_contexts, tower, tower.tier().value + 1, player);
  }
  ProgressExtension::TowerChangeType(_contexts, tower, successor, EffectHashes::TransitionEffect,
                                     player);
}

void ShieldSystem::Update(GameEntity& tower, const KindStats& kind) {
  if (Elapses(_contexts, tower.shield().time, kind.Stat(SHIELD, 1))) {
    // There is no BeginCast, so the tower's next shot is not put off. The distance may be anywhere
    // from zero, as this cast does not keep clear of the path's start.
    CastAtPath(_contexts, tower, /*nearest=*/0, kind.Stat(SHIELD, 0));
  }
}

void CyberwormSystem::Update(GameEntity& tower, const KindStats& kind) {
  if (!Elapses(_contexts, tower.cyberworm().timer, kind.Stat(CYBER_WORM, 1))) {
    return;
  }
  BeginCast(tower, kWormCastSpeed);
  EffectExtension::ShowAt(_contexts, EffectHashes::WormHole, tower);
  // The animation and the hole above are shown by each peer from its own timer; only the worm's
  // object is left to the master. The tower must have a bullet in its library entry, since that
  // names the object.
  if (IsMaster(_contexts)) {
    PathObjectExtension::CreatePathObject(
        _contexts, &tower, tower.tower().libBullet->pathObjectId, tower.tier().value,
        AnyDistance(_contexts, tower, kNearestCast), kind.Stat(CYBER_WORM, 2), /*crit=*/false,
        /*special=*/false, tower.isPlayer());
  }
}

CronosImpactSystem::CronosImpactSystem(Contexts& contexts)
    : _contexts(contexts), _impacted(contexts.game.GetGroup(GameMatcher::CronosImpact)) {}

void CronosImpactSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (GameEntity& monster : _impacted) {
    // The component goes one run after its time is up: a timer of 0.01 in a frame of 0.02 falls to
    // -0.01 now, and the monster is released the next time.
    if (monster.cronosImpact().timer <= 0) {
      monster.RemoveCronosImpact();
    } else {
      monster.cronosImpact().timer -= Rules::Delta(_contexts);
    }
  }
}

void CronosSystem::Update(GameEntity& tower, const KindStats& kind) {
  // Silence has to be tested first: Elapses moves the timer, and the short circuit is what makes
  // it stand still for a silenced tower.
  if (!tower.isSilence() && Elapses(_contexts, tower.cronosTower().timer, kind.Stat(CRONOS, 1))) {
    BeginCast(tower, kCronosCastSpeed);
    CastAtPath(_contexts, tower, kNearestCast, kind.Stat(CRONOS, 0));
  }
}

SoundWavesSystem::SoundWavesSystem(Contexts& contexts)
    : _contexts(contexts),
      _towers(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Sounder).NoneOf(GameMatcher::Destroyed))) {}

void SoundWavesSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (GameEntity& tower : _towers) {
    const auto kind = KindStats::Of(_contexts, tower);
    // Elapses comes last for the same reason as in CronosSystem, and because its period needs a
    // known kind.
    if (kind && !tower.isSilence() &&
        Elapses(_contexts, tower.sounder().timer, kind->Stat(SOUNDER, 0))) {
      EmitSoundWave(_contexts, tower, *kind);
    }
  }
}

SnowstormSystem::SnowstormSystem(Contexts& contexts)
    : _contexts(contexts),
      _towers(contexts, GameMatcher::Tower),
      _monsters(contexts, GameMatcher::Monster),
      _allTowers(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Tower).NoneOf(GameMatcher::Destroyed))),
      _allMonsters(contexts.game.GetGroup(GameMatcher::Monster)) {}

void SnowstormSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    SetStormPercents(
        _contexts, _towers, _allTowers, [&](GameGroup towers, std::optional<bool> side) {
          // Without a side, as in co-op, the frost goes over all monsters; otherwise over those
          // flagged with the same side as the towers.
          return RunSnowstorms(_contexts, towers, side ? _monsters[*side] : _allMonsters);
        });
  }
}

FlowSystem::FlowSystem(Contexts& contexts)
    : _contexts(contexts), _towers(contexts, GameMatcher::Tower) {}

void FlowSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (const bool player : kSides) {
    // Crosses over, unlike the storm percents: the player's flow towers set the value of the
    // enemy's side. It is written even when the sum is zero, so the effect ends with the last
    // tower.
    Side::FlowPercent(_contexts, !player) = FlowOf(_contexts, _towers[player]);
  }
}

namespace SkillExtension {

void SetPathPercents(Contexts& contexts) {
  const SideGroups towers(contexts, GameMatcher::Tower);
  for (const bool player : kSides) {
    Side::FlowPercent(contexts, !player) = FlowOf(contexts, towers[player]);
  }
  const GameGroup allTowers =
      contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower).NoneOf(GameMatcher::Destroyed));
  // Uses StormSlowOf alone, which reads the phases as they stand. RunSnowstorms would move the
  // timers and change the frost on the monsters.
  SetStormPercents(contexts, towers, allTowers, [&](GameGroup stormTowers, std::optional<bool>) {
    return StormSlowOf(contexts, stormTowers);
  });
}

}  // namespace SkillExtension

void AttackSpeedDownSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    Warp();
  }
}

void AttackSpeedDownSystem::Warp() {
  // The lists are fetched anew on each call, so towers that were added, merged or removed since
  // the last one need no handling.
  _playerTowers = TowerExtension::GetTowers(_contexts, true);
  if (Rules::Battle(_contexts).type == BattleType::CLAN_WAR_SIEGE) {
    // Here the player's towers are both sources and targets, so a source finds at least itself as
    // a target of its tier.
    WarpTime(_contexts, _playerTowers, _playerTowers, Side::AttackSpeedDown(_contexts, false));
    return;
  }
  _enemyTowers = TowerExtension::GetTowers(_contexts, false);
  // Each call fills the list of the side that is aimed at: the player's sources write the enemy's
  // shares, then the enemy's write the player's.
  WarpTime(_contexts, _playerTowers, _enemyTowers, Side::AttackSpeedDown(_contexts, false));
  WarpTime(_contexts, _enemyTowers, _playerTowers, Side::AttackSpeedDown(_contexts, true));
}

}  // namespace qx
