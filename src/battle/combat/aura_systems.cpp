/*
 * Spreads auras among the monsters of one side at a time. The AuraSystem constructor picks out
 * each side's monsters, sources and marked monsters, and in a running frame Execute leads through
 * SpreadAll and Spread to Update, which changes a monster's mark as it enters or leaves range. The
 * three subclasses supply the source's values and the mark itself. The sides share one list of
 * emitters, refilled for each.
 */
#include "battle/combat/aura_systems.h"

#include "battle/combat/status_effects.h"
#include "battle/core/rules.h"
#include "battle/core/side.h"

namespace qx {
namespace {

// Where an aura finds a monster: on its path. Its position also holds the offset at which a client
// shows it, which each client draws for itself and the master does not.
Vec2 PlaceOf(const Contexts& contexts, const GameEntity& monster) {
  return monster.hasPathDistance()
             ? Side::PathPoint(contexts, monster.isPlayer(), monster.pathDistance().value)
             : monster.position().value;
}

}  // namespace

AuraSystem::AuraSystem(Contexts& contexts, ComponentId<GameEntity> source,
                       ComponentId<GameEntity> mark, MonsterEffectState shownAs)
    : _contexts(contexts), _shownAs(shownAs) {
  // The groups are fetched once, here, and read again in each pass. The second and third narrow
  // the first by one component.
  const auto crowd = [&](ComponentId<GameEntity> flag) {
    const GameContext& game = contexts.game;
    return Crowd{game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, flag)),
                 game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, flag, source)),
                 game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, flag, mark))};
  };
  _player = crowd(GameMatcher::Player);
  _enemy = crowd(GameMatcher::Enemy);
  _neutral = crowd(GameMatcher::NeutralMonster);
}

void AuraSystem::Execute() {
  if (Rules::IsRunning(_contexts)) {
    SpreadAll();
  }
}

void AuraSystem::SpreadAll(bool onlyShown) {
  Spread(_player, onlyShown);
  if (!_contexts.game.isSinglePlayer()) {
    Spread(_enemy, onlyShown);
  }
  Spread(_neutral, onlyShown);
}

void AuraSystem::Spread(const Crowd& crowd, bool onlyShown) {
  // A lack of sources is not enough to stop: after the last one has gone, its marked monsters
  // still need a pass to be unmarked.
  if (crowd.sources.empty() && crowd.marked.empty()) {
    return;
  }
  _emitters.clear();
  for (const GameEntity& source : crowd.sources) {
    _emitters.push_back({PlaceOf(_contexts, source), AuraOf(source)});
  }
  // Marking alters the marked group but not the one looped over. A source belongs to this group
  // too, so it can mark itself.
  for (GameEntity& monster : crowd.monsters) {
    // A skipped monster keeps the mark it has, if any.
    if (onlyShown && !HasFlag(monster.monsterEffectState().value, _shownAs)) {
      continue;
    }
    Update(monster, crowd.marked.Contains(monster));
  }
}

// The first source in range gives a new mark its strength; the view gets the distance to the last.
void AuraSystem::Update(GameEntity& monster, bool marked) {
  const Aura* first = nullptr;
  float lastDistance = 0;
  const Vec2 place = PlaceOf(_contexts, monster);
  for (const Emitter& emitter : _emitters) {
    const float distance = Distance(place, emitter.position);
    // The edge counts as inside. With sources at distances 3 and 1, both of radius 5 and with
    // multipliers 0.2 and 0.5, a new mark gets 0.2 and the view gets 1.
    if (distance <= emitter.aura.radius) {
      first = first ? first : &emitter.aura;
      lastDistance = distance;
    }
  }
  if (first) {
    monster.ReplaceAuraSourceDistance(lastDistance);
  }
  // Acts on a change alone. A monster that stays marked keeps its first multiplier, even when the
  // source that gave it has gone and a different one holds it in range.
  if (first && !marked) {
    Mark(monster, first->multiplier);
    MonsterExtension::ShowEffect(monster, _shownAs, true);
  } else if (!first && marked) {
    Unmark(monster);
    MonsterExtension::ShowEffect(monster, _shownAs, false);
  }
}

AuraAntiCritSystem::AuraAntiCritSystem(Contexts& contexts)
    : AuraSystem(contexts, GameMatcher::AuraAntiCritSource, GameMatcher::AuraAntiCrit,
                 MonsterEffectState::AURA_ANTI_CRIT) {}

AuraSystem::Aura AuraAntiCritSystem::AuraOf(const GameEntity& source) const {
  return {source.auraAntiCritSource().radius, source.auraAntiCritSource().multiplier};
}

void AuraAntiCritSystem::Mark(GameEntity& monster, float multiplier) const {
  monster.AddAuraAntiCrit(multiplier);
}

void AuraAntiCritSystem::Unmark(GameEntity& monster) const {
  monster.RemoveAuraAntiCrit();
}

AuraInstakillImmunitySystem::AuraInstakillImmunitySystem(Contexts& contexts)
    : AuraSystem(contexts, GameMatcher::AuraInstakillImmunitySource,
                 GameMatcher::AuraInstakillImmumity, MonsterEffectState::AURA_INSTAKILL_IMMUNITY) {}

AuraSystem::Aura AuraInstakillImmunitySystem::AuraOf(const GameEntity& source) const {
  // The multiplier stays 0, since this mark is a plain flag and Mark ignores the strength.
  return {source.auraInstakillImmunitySource().radius};
}

void AuraInstakillImmunitySystem::Mark(GameEntity& monster, float) const {
  monster.SetAuraInstakillImmumity(true);
}

void AuraInstakillImmunitySystem::Unmark(GameEntity& monster) const {
  monster.SetAuraInstakillImmumity(false);
}

AuraSpeedupSystem::AuraSpeedupSystem(Contexts& contexts)
    : AuraSystem(contexts, GameMatcher::AuraSpeedupSource, GameMatcher::AuraSpeedup,
                 MonsterEffectState::AURA_SPEEDUP) {}

AuraSystem::Aura AuraSpeedupSystem::AuraOf(const GameEntity& source) const {
  return {source.auraSpeedupSource().radius, source.auraSpeedupSource().multiplier};
}

void AuraSpeedupSystem::Mark(GameEntity& monster, float multiplier) const {
  monster.AddAuraSpeedup(multiplier);
}

void AuraSpeedupSystem::Unmark(GameEntity& monster) const {
  monster.RemoveAuraSpeedup();
}

}  // namespace qx
