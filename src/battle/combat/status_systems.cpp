/*
 * Lets the timed states of monsters run on by each frame's delta. The groups leave out monsters
 * marked with Death. Stun and sleep count down on whichever peer runs them and end in Release,
 * while poison and burning reach MonsterDamage only on the master. Burning also hangs on the
 * side's towers: when no burner is found at a beat, the fire is taken off.
 */
#include "battle/combat/status_systems.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/monster_extension.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_tower.h"

namespace qx {
namespace {

// The seconds between two ticks of poison or burning.
constexpr float kTickPeriod = 1;

GameGroup LivingWith(const Contexts& contexts, ComponentId<GameEntity> state, bool player) {
  return contexts.game.GetGroup(
      GameMatcher::AllOf(state, Side::Flag(player)).NoneOf(GameMatcher::Death));
}

// Index 0 is the player's side. BurningSystem::Execute pairs the indices with its side flags by
// hand, so this order must stay.
std::array<GameGroup, 2> BySide(const Contexts& contexts, ComponentId<GameEntity> state) {
  return {LivingWith(contexts, state, true), LivingWith(contexts, state, false)};
}

// The caller first clears the hold's own state, since TryStartMove leaves a monster still while
// anything holds it. When a stun ends during a sleep, only the STUN mark goes, and the end of the
// sleep starts the walk.
void Release(GameEntity& monster, MonsterEffectState hold) {
  StunExtension::TryStartMove(monster);
  MonsterExtension::ShowEffect(monster, hold, false);
}

}  // namespace

PoisonSystem::PoisonSystem(Contexts& contexts)
    : _contexts(contexts),
      _poisoned(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Poison).NoneOf(GameMatcher::Death))) {}

void PoisonSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    UpdatePoisons();
  }
}

void PoisonSystem::UpdatePoisons() {
  const bool master = NetworkExtension::IsMaster(_contexts);
  for (GameEntity& monster : _poisoned) {
    List<PoisonData>& dots = monster.poison().dots;
    for (int i = dots.count() - 1; i >= 0; --i) {
      PoisonData& dot = dots[i];
      // Each dose keeps its own clock and carries the rest over: 0.9 s plus a frame of 0.3 s gives
      // one tick and leaves 0.2 s. A long frame brings several ticks. A client's clock runs too,
      // but deals nothing.
      for (dot.time += Rules::Delta(_contexts); dot.time >= kTickPeriod; dot.time -= kTickPeriod) {
        if (master) {
          MonsterExtension::MonsterDamage(_contexts, dot.libTower, nullptr, monster, dot.damage,
                                          MonsterDamageFlags::NONE, dot.player);
        }
      }
    }
  }
}

StunSystem::StunSystem(Contexts& contexts)
    : _contexts(contexts), _stunnedBySide(BySide(contexts, GameMatcher::Stun)) {}

void StunSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    UpdatePoisons();
  }
}

void StunSystem::UpdatePoisons() {
  for (const GameGroup monsters : _stunnedBySide) {
    for (GameEntity& monster : monsters) {
      StunComponent& stun = monster.stun();
      // A spent stun stays on the monster as an inactive component, so the group still yields it.
      if (!stun.active) {
        continue;
      }
      stun.time -= Rules::Delta(_contexts);
      if (stun.time <= 0) {
        stun.active = false;
        Release(monster, MonsterEffectState::STUN);
      }
    }
  }
}

SleepSystem::SleepSystem(Contexts& contexts)
    : _contexts(contexts), _sleepingBySide(BySide(contexts, GameMatcher::Sleep)) {}

void SleepSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (const GameGroup monsters : _sleepingBySide) {
    for (GameEntity& monster : monsters) {
      float& timer = monster.sleep().timer;
      // A timer at or below 0 is a sleep already over; without this check Release would run again
      // on every later frame.
      if (timer <= 0) {
        continue;
      }
      timer -= Rules::Delta(_contexts);
      if (timer <= 0) {
        Release(monster, MonsterEffectState::SLEEP);
      }
    }
  }
}

BurningSystem::BurningSystem(Contexts& contexts)
    : _contexts(contexts),
      _towers(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Tower).NoneOf(GameMatcher::Destroyed))),
      _burningBySide(BySide(contexts, GameMatcher::Burning)) {}

void BurningSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  for (GameEntity& tower : _towers) {
    if (TowerExtension::HasEffect(TowerExtension::KindOf(_contexts, tower),
                                  TowerEffectType::SPOTLIGHT)) {
      AimSpotlight(tower);
    }
  }
  // The beat is the master's alone: a client follows the damage it sends and keeps the marks.
  if (!NetworkExtension::IsMaster(_contexts)) {
    return;
  }
  _burnTimer += Rules::Delta(_contexts);
  if (_burnTimer >= kTickPeriod) {
    // The rest is dropped, so a frame brings at most one beat. All fires share the timer, so a new
    // one may wait anything up to a full beat for its first damage.
    _burnTimer = 0;
    Burn(_burningBySide[0], true);
    Burn(_burningBySide[1], false);
  }
}

void BurningSystem::AimSpotlight(GameEntity& tower) {
  if (!tower.hasSpotlight()) {
    tower.AddSpotlight(kNoId);
  }
  GameEntity* target = Rules::FindByNid(_contexts, tower.spotlight().currentTargetNid);
  if (target && !tower.isSilence()) {
    TowerExtension::TowerLastTarget(_contexts, tower, target,
                                    _contexts.progress.battleTime().value);
  }
}

void BurningSystem::Burn(GameGroup monsters, bool player) {
  // Found once for the whole beat. Its tower and bullet go with every hit, whichever tower lit the
  // fire.
  const GameEntity* burner = BurningExtension::Burner(_contexts, player);
  for (GameEntity& monster : monsters) {
    if (!burner) {
      // The fire goes out; its mark stays.
      monster.RemoveBurning();
    } else {
      MonsterExtension::MonsterDamage(_contexts, burner->tower().lib, burner->tower().libBullet,
                                      monster, monster.burning().dpsValue, MonsterDamageFlags::NONE,
                                      player);
    }
  }
}

MonsterDelayedDestroySystem::MonsterDelayedDestroySystem(Contexts& contexts)
    : _contexts(contexts),
      _monsters(contexts.game.GetGroup(
          GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::MonsterDelayedDestroy)
              .NoneOf(GameMatcher::Death))) {}

void MonsterDelayedDestroySystem::Execute() {
  for (GameEntity& monster : _monsters) {
    MonsterDelayedDestroyComponent& life = monster.monsterDelayedDestroy();
    life.time += Rules::Delta(_contexts);
    if (life.time >= life.delay) {
      // The reference to the component is still in use up to here, so the removal comes last. It
      // takes the monster out of the group, so its death is not called again.
      MonsterExtension::MonsterDeath(_contexts, monster);
      monster.RemoveMonsterDelayedDestroy();
    }
  }
}

}  // namespace qx
