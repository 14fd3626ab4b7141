/*
 * Decides when each tower fires and at what, then leaves the shot itself to TowerExtension. For
 * each side, UpdateTowers turns the towers on every peer; on the master it also fills their
 * cooldowns, and each full one rolls a volley, which goes to random points of a path or to the
 * targets that FindTargets picks. The list of monsters is shared by all towers of a side within a
 * frame, and the lists of candidates and targets are scratch space that the next tower overwrites.
 * The last target, kept on the tower, links the steps: it steers the rotation, the warm-up of the
 * speed, the lock of draining towers and TrackTargetSystem.
 */
#include "battle/combat/tower_attack_systems.h"

#include "battle/combat/kind_stats.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/angles.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Monsters = List<GameEntity*>;
using RandomExtension::RandomRange;
using RandomExtension::Roll;

// Keeps the cooldown loop in UpdateTowers short: a frame of 0.1 s cannot add more than about ten
// volleys to a tower.
constexpr float kShortestDelay = 0.01f;
constexpr int kCritTyphoonStep = 2;
// Where a beam meets a target that is no monster.
constexpr float kGroundHeight = 0.15f;

// What one pull of the trigger fires.
struct Volley {
  bool crit = false;
  bool special = false;
  bool atPath = false;
  bool invertPath = false;
  float pathObjectTtl = 0;
  // For a shot at monsters this is only a limit: each target gets one bullet, so three bullets and
  // two monsters make two shots.
  int bullets = 1;
};

// Null when it is gone or dying. A spotlight's target is its spot.
GameEntity* LastTarget(const Contexts& contexts, const GameEntity& tower) {
  GameEntity* target = Rules::FindById(contexts, tower.towerLastTarget().tid);
  return target && !target->hasDeath() ? target : nullptr;
}

// Sends nothing. Every peer turns its towers each frame and so notices a dead target by itself.
void ForgetTarget(Contexts& contexts, GameEntity& tower) {
  if (tower.towerLastTarget().tid != kNoId) {
    TowerExtension::TowerLastTarget(contexts, tower, nullptr, 0);
  }
}

void TurnToTarget(Contexts& contexts, GameEntity& tower) {
  const GameEntity* target = LastTarget(contexts, tower);
  if (!target) {
    ForgetTarget(contexts, tower);
    return;
  }
  // Closes a share of the remaining angle each frame: a rotationSpeed of 5 and a frame of 0.02 s
  // give a tenth. Firing does not wait for the turn to finish.
  const float angle = FacingAngle(target->position().value - tower.position().value);
  tower.ReplaceAttackRotation(LerpAngle(tower.attackRotation().value, angle,
                                        Rules::Delta(contexts) * tower.tower().lib->rotationSpeed));
}

// From some tier on, an octopod trades its many bullets for a single special one.
bool IsGrownOctopod(const KindStats& kind) {
  return kind.Has(OCTOPOD) && kind.Stat(OCTOPOD, 2) <= kind.tier();
}

// An active wind or typhoon replaces the tower's own delay instead of scaling it, and typhoon wins
// if both apply. A stat of 1.2 at tier 2 gives 1.2 / 3 = 0.4. The octopod's factor comes last and
// applies to whichever delay is left.
float DelayOfPhase(const GameEntity& tower, const KindStats& kind, float delay) {
  if (tower.hasWind() && tower.wind().active) {
    delay = kind.Stat(WIND, 0) / (kind.tier() + 1);
  }
  if (tower.hasTyphoon() && tower.typhoon().step > 0) {
    delay = kind.Stat(TYPHOON, 0) / (kind.tier() + 1);
  }
  return IsGrownOctopod(kind) ? delay * kind.Stat(OCTOPOD, 3) : delay;
}

// Negative for a slowed tower.
float SpeedBonus(const Contexts& contexts, const GameEntity& tower, const KindStats& kind) {
  float bonus = 0;
  if (const float share = Side::AttackSpeedDown(contexts, tower.isPlayer())[kind.tier()];
      share > 0) {
    bonus = Rules::Battle(contexts).type == BattleType::COOP ? share : -share;
  }
  bonus += std::max(tower.hasAttackSpeedUp() ? tower.attackSpeedUp().percent : 0,
                    tower.hasCyberBannerBoost() ? tower.cyberBannerBoost().speedUp : 0);
  if (tower.hasMechTower()) {
    bonus += kind.Stat(MECH, 0);
  }
  if (kind.Has(TARGET_TIME_ATTACK_SPEED_UP)) {
    // The bonus grows evenly while the tower keeps its target: a stat of 0.6 with a warm-up of 4 s
    // gives 0.15 after 1 s and stays at 0.6 from 4 s on. A warm-up of 0 gives all of it at once
    // and must not reach the division.
    const float onTarget = contexts.progress.battleTime().value - tower.towerLastTarget().time;
    const float warmUp = kind.Stat(TARGET_TIME_ATTACK_SPEED_UP, 1);
    bonus +=
        kind.Stat(TARGET_TIME_ATTACK_SPEED_UP, 0) * (warmUp == 0 ? 1 : Clamp01(onTarget / warmUp));
  }
  if (kind.Has(ATTACK_SPEED_UP_SELF)) {
    bonus += kind.Stat(ATTACK_SPEED_UP_SELF, 0);
  }
  if (tower.hasCellSpeedUp()) {
    bonus += tower.cellSpeedUp().speedModifier;
  }
  return bonus;
}

void RollFactory(Contexts& contexts, GameEntity& tower, const KindStats& kind, Volley& volley) {
  // The timer is tested first, so nothing is rolled while it runs, and only a success sets it
  // again.
  if (tower.factoryTower().timer <= 0 && Roll(contexts, kind.Stat(FACTORY, 2))) {
    tower.factoryTower().timer = kind.Stat(FACTORY, 1);
    volley.pathObjectTtl = kind.Stat(FACTORY, 0);
    volley.special = true;
    volley.atPath = true;
    volley.invertPath = IsPvpLike(Rules::Battle(contexts).type);
  }
}

void RollEffects(Contexts& contexts, GameEntity& tower, const KindStats& kind, Volley& volley) {
  if (kind.Has(FACTORY)) {
    RollFactory(contexts, tower, kind, volley);
  }
  if (kind.Has(DRONE_MINE)) {
    volley.special |= Roll(contexts, kind.Stat(DRONE_MINE, 0));
    volley.pathObjectTtl = kind.Stat(DRONE_MINE, 2);
  }
  if (kind.Has(THORN)) {
    volley.pathObjectTtl = kind.Stat(THORN, 0);
  }
  if (kind.Has(HOLY_SWORD)) {
    volley.special |= Roll(contexts, kind.Stat(HOLY_SWORD, 0));
    // A special shot of this kind gives up its crit. ApplyPhases runs later and can still force
    // one.
    volley.crit &= !volley.special;
  }
}

void ApplyPhases(const GameEntity& tower, Volley& volley) {
  volley.crit |= tower.hasTyphoon() && tower.typhoon().step == kCritTyphoonStep;
  if (tower.hasExtraTerrestrial() && tower.extraTerrestrial().timer > 0) {
    volley.crit = true;
    volley.special = true;
  }
  volley.special |= tower.hasMechTower() && tower.mechTower().isActive;
}

Volley RollVolley(Contexts& contexts, GameEntity& tower, const KindStats& kind) {
  Volley volley{
      .crit = Roll(contexts, TowerExtension::GetTowerCritChance(contexts, &tower, kind.progress())),
      .atPath = tower.tower().lib->targetType == TowerTargetType::PATH_RANDOM};
  RollEffects(contexts, tower, kind, volley);
  ApplyPhases(tower, volley);
  if (IsGrownOctopod(kind)) {
    volley.special = true;
  } else if (kind.Has(OCTOPOD)) {
    volley.bullets = kind.tier() + 1;
  }
  // Has to stay last, so that it also overrules the crits that the phases force.
  volley.crit &= !contexts.game.isNoCritMode();
  return volley;
}

void FireAtPath(Contexts& contexts, GameEntity& tower, const Volley& volley, float speed) {
  // The comparison flips the side when the path is inverted: a player's tower then takes the
  // length of the other side's path, on which its bullets land.
  const float length = Side::Path(contexts, tower.isPlayer() != volley.invertPath).length();
  for (int bullet = 0; bullet < volley.bullets; ++bullet) {
    TowerExtension::TowerAttackPath(contexts, tower, RandomRange(contexts, 0.0f, length), speed,
                                    volley.crit, volley.special, volley.pathObjectTtl,
                                    volley.invertPath);
  }
}

void FireAt(Contexts& contexts, GameEntity& tower, const KindStats& kind, GameEntity& target,
            const Volley& volley, float speed) {
  // Only a change of target is noted, because noting it restarts the shot count and the warm-up.
  // It comes before the shot, so that the first shot at a new target counts as 1. In a volley at
  // several monsters the aim ends on the last one.
  if (target.id().value != tower.towerLastTarget().tid) {
    TowerExtension::TowerLastTarget(contexts, tower, &target, contexts.progress.battleTime().value);
    if (kind.Has(VP_ABSORBE)) {
      TowerExtension::MonsterVpAbsorbe(contexts, target, true);
    }
  }
  // For this kind the target's poison alone decides, whatever the volley rolled.
  const bool special = kind.Has(ALCHEMY_GUN) ? target.hasPoison() : volley.special;
  TowerExtension::TowerAttack(contexts, tower, target, speed, volley.crit, special);
}

// How much a tower of the type FRONT, LAST or STRONG wants this monster.
float Appeal(const GameEntity& monster, TowerTargetType type) {
  if (type == TowerTargetType::STRONG) {
    return monster.health().current;
  }
  const float distance = monster.pathDistance().value;
  // The sign lets callers look for the largest value in every case: of the distances 3 and 8,
  // FRONT prefers 8, while LAST compares -3 with -8 and prefers 3.
  return type == TowerTargetType::FRONT ? distance : -distance;
}

// A candidate displaces the first choice that it beats, which need not be the weakest.
void ChooseByAppeal(const Monsters& candidates, TowerTargetType type, int limit, Monsters& chosen) {
  for (GameEntity* candidate : candidates) {
    // With a limit of 2 and appeals of 3, 1 and 4 in that order, the 4 displaces the 3, and 1 and
    // 4 remain. An equal appeal displaces nobody.
    if (chosen.count() == limit) {
      const float appeal = Appeal(*candidate, type);
      const int beaten =
          chosen.FindIndex([&](const GameEntity* rival) { return Appeal(*rival, type) < appeal; });
      if (beaten < 0) {
        continue;
      }
      chosen.RemoveAt(beaten);
    }
    chosen.push_back(candidate);
  }
}

void ChooseAtRandom(Contexts& contexts, const Monsters& candidates, int limit, Monsters& chosen) {
  // The smaller bound lets the loop end when there are fewer candidates than bullets, and keeps
  // Pick away from an empty list. Repeated draws are thrown away, so this relies on the candidates
  // being distinct and on chosen starting empty.
  while (chosen.count() < std::min(limit, candidates.count())) {
    if (GameEntity* candidate = RandomExtension::Pick(contexts, candidates);
        !chosen.Contains(candidate)) {
      chosen.push_back(candidate);
    }
  }
}

}  // namespace

TowerAttackSystem::TowerAttackSystem(Contexts& contexts)
    : _contexts(contexts),
      _triggered(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Tower, GameMatcher::AttackTrigger))) {}

void TowerAttackSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    for (const bool player : kSides) {
      UpdateTowers(player);
    }
  }
}

void TowerAttackSystem::Cleanup() {
  if (Rules::IsRunning(_contexts)) {
    // The trigger of a shot stays on its tower until this pass, so whatever reacts to it has to
    // run between Execute and Cleanup.
    CleanupTowers(_triggered);
  }
}

void TowerAttackSystem::CleanupTowers(GameGroup towers) {
  for (GameEntity& tower : towers) {
    tower.RemoveAttackTrigger();
  }
}

float TowerAttackSystem::TowerAttackDelay(const Contexts& contexts, const GameEntity& tower) {
  const auto kind = KindStats::Of(contexts, tower);
  const float base = kind ? kind->Stat(*tower.tower().lib->attackDelay) : 0;
  // A delay of 0 means that the tower does not fire at all; UpdateTowers skips it.
  if (base == 0) {
    return 0;
  }
  const float delay = DelayOfPhase(tower, *kind, base);
  const float bonus = SpeedBonus(contexts, tower, *kind);
  // A gain divides and a loss multiplies: a delay of 1 becomes 0.8 at a bonus of 0.25 and 1.25 at
  // -0.25. Dividing for losses too would fail at -1.
  return std::max(kShortestDelay, bonus >= 0 ? delay / (1 + bonus) : delay * (1 - bonus));
}

void TowerAttackSystem::UpdateTowers(bool player) {
  const bool master = NetworkExtension::IsMaster(_contexts);
  // Only listed when a tower fires.
  _monsters.clear();
  for (GameEntity* tower : TowerExtension::GetTowers(_contexts, player)) {
    TurnToTarget(_contexts, *tower);
    const float delay = master ? TowerAttackDelay(_contexts, *tower) : 0;
    if (delay == 0) {
      continue;
    }
    float& cooldown = tower->cooldown().value;
    cooldown += Rules::Delta(_contexts);
    // What is left carries over: a cooldown of 0.9 with a delay of 0.4 fires twice and keeps 0.1.
    while (delay <= cooldown) {
      cooldown -= delay;
      // Silence stops the shot but still spends the cooldown, so no burst is saved up for when it
      // ends.
      if (!tower->isSilence()) {
        // Of has a value here, since TowerAttackDelay gives 0 without one. The speed fits the
        // animation to the delay: a duration of 1 with a delay of 0.5 plays at 2.
        TowerAttack(*tower, *KindStats::Of(_contexts, *tower),
                    tower->tower().lib->attackDuration / delay);
      }
    }
  }
}

void TowerAttackSystem::TowerAttack(GameEntity& tower, const KindStats& kind, float speed) {
  const Volley volley = RollVolley(_contexts, tower, kind);
  if (volley.atPath) {
    FireAtPath(_contexts, tower, volley, speed);
    return;
  }
  if (_monsters.empty()) {
    TowerExtension::GetMonsters(_contexts, _monsters, tower.isPlayer());
  }
  FindTargets(tower, kind, volley.bullets);
  // TowerLoseTarget clears the id, so the clients are told once and not at every empty shot.
  if (_targets.empty() && tower.towerLastTarget().tid != kNoId) {
    TowerExtension::TowerLoseTarget(_contexts, tower);
  }
  for (GameEntity* target : _targets) {
    FireAt(_contexts, tower, kind, *target, volley, speed);
  }
}

// Draining and infecting towers pass over the monsters that are seen to.
const Monsters& TowerAttackSystem::Candidates(const KindStats& kind) {
  const bool drains = kind.Has(VP_ABSORBE);
  if (!drains && !kind.Has(INFECT)) {
    return _monsters;
  }
  // The filter works on a copy, because the side's other towers still need the full list. The
  // reference returned holds only until the next call.
  _candidates = _monsters;
  _candidates.RemoveAll([drains](const GameEntity* monster) {
    return drains ? monster->isVpAbsorbeTarget() : monster->hasInfect();
  });
  return _candidates;
}

void TowerAttackSystem::FindTargets(const GameEntity& tower, const KindStats& kind, int limit) {
  _targets.clear();
  // Must come before Candidates: the tower's own target is marked as drained and would be filtered
  // out there. The lock lasts until that monster is gone or dying.
  GameEntity* locked = kind.Has(VP_ABSORBE) ? LastTarget(_contexts, tower) : nullptr;
  if (locked && locked->hasMonster()) {
    _targets.push_back(locked);
    return;
  }
  const Monsters& candidates = Candidates(kind);
  // A decoy takes the whole choice, so even a tower with several bullets fires just one at it.
  if (GameEntity* decoy =
          candidates.Find([](const GameEntity* monster) { return monster->isPriorityTarget(); })) {
    _targets.push_back(decoy);
    return;
  }
  if (limit > 1) {
    FindFewTargets(tower, candidates, limit);
  } else if (GameEntity* target = GetTarget(tower, candidates)) {
    _targets.push_back(target);
  }
}

GameEntity* TowerAttackSystem::GetTarget(const GameEntity& tower, const Monsters& candidates) {
  switch (const TowerTargetType type = tower.tower().lib->targetType) {
    case TowerTargetType::FRONT:
    case TowerTargetType::STRONG:
    case TowerTargetType::LAST: {
      GameEntity* best = nullptr;
      for (GameEntity* candidate : candidates) {
        // The strict comparison keeps the earlier candidate on a tie.
        if (!best || Appeal(*candidate, type) > Appeal(*best, type)) {
          best = candidate;
        }
      }
      return best;
    }
    case TowerTargetType::RANDOM:
      return candidates.empty() ? nullptr : RandomExtension::Pick(_contexts, candidates);
    case TowerTargetType::NONE:
    case TowerTargetType::PATH_RANDOM:
      break;
  }
  return nullptr;
}

void TowerAttackSystem::FindFewTargets(const GameEntity& tower, const Monsters& candidates,
                                       int limit) {
  switch (const TowerTargetType type = tower.tower().lib->targetType) {
    case TowerTargetType::FRONT:
    case TowerTargetType::STRONG:
    case TowerTargetType::LAST:
      ChooseByAppeal(candidates, type, limit, _targets);
      break;
    case TowerTargetType::RANDOM:
      ChooseAtRandom(_contexts, candidates, limit, _targets);
      break;
    case TowerTargetType::NONE:
    case TowerTargetType::PATH_RANDOM:
      break;
  }
}

TrackTargetSystem::TrackTargetSystem(Contexts& contexts)
    : _contexts(contexts),
      _towers(
          contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Tower, GameMatcher::TrackTarget)
                                     .NoneOf(GameMatcher::Destroyed))) {}

void TrackTargetSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (GameEntity& tower : _towers) {
    if (const GameEntity* target = LastTarget(_contexts, tower)) {
      // Written afresh every frame as an offset from the tower, with half the monster's height to
      // aim at its middle: a height of 2 gives 1.
      tower.ReplaceTrackTarget(
          target->position().value - tower.position().value,
          target->hasMonster() ? target->monster().lib->height / 2 : kGroundHeight);
    } else {
      tower.ReplaceTrackTarget({}, 0);
    }
  }
}

}  // namespace qx
