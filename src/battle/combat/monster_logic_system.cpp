#include "battle/combat/monster_logic_system.h"

#include "battle/combat/monster_logic.h"
#include "battle/core/rules.h"
#include "data/battle/lib_monster.h"
#include "engine/math/random.h"

namespace qx {
namespace {

using namespace MonsterLogic;

// The `logicIndex` before the first update.
constexpr int kNotStarted = -1;
// Monsters made in a step take their first step in it, and so do theirs, down to so many
// generations. Only faulty game data, a summon that at once summons its own kind, would go deeper.
constexpr int kNewcomerRounds = 8;

void StepInSequence(MonsterLogicStateComponent& logic) {
  if (++logic.logicIndex == logic.states.count()) {
    logic.logicIndex = 0;
    ++logic.logicCycle;
  }
}

// A state of a monster that runs its states in random order. Every peer walks its monsters by
// itself and no event tells a draw, so each draw comes from what all peers, and a snapshot, hold
// alike: the monster's network id and how many draws it has made. The first draw is that of the
// start. A siege defender's figure, which each peer makes for itself, has no network id.
int DrawState(const GameEntity& monster, bool atStart) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  const auto nid = static_cast<std::uint32_t>(monster.hasNetworkId() ? monster.networkId().value
                                                                     : monster.id().value);
  const auto draw = static_cast<std::uint32_t>(atStart ? 0 : logic.logicCycle + 1);
  return Random((std::uint64_t{nid} << 32) | draw).Range(0, logic.states.count());
}

// To another state if there is one. Every draw counts as a cycle.
void StepAtRandom(GameEntity& monster) {
  MonsterLogicStateComponent& logic = monster.monsterLogicState();
  const int finished = logic.logicIndex;
  while (logic.states.count() > 1 && logic.logicIndex == finished) {
    logic.logicIndex = DrawState(monster, false);
    ++logic.logicCycle;
  }
}

// A finished state hands over at once, but a frame has no more switches than the monster states.
void RunOneAtATime(Contexts& contexts, GameEntity& monster, bool random) {
  MonsterLogicStateComponent& logic = monster.monsterLogicState();
  const auto current = [&]() -> MonsterLogicState& { return *logic.states[logic.logicIndex]; };
  if (logic.logicIndex == kNotStarted) {
    logic.logicIndex = random ? DrawState(monster, true) : 0;
    StartState(contexts, monster, current());
  }
  int switchesLeft = logic.states.count();
  while (!UpdateLogic(contexts, monster, current()) && switchesLeft-- > 0) {
    EndState(monster, current());
    random ? StepAtRandom(monster) : StepInSequence(logic);
    StartState(contexts, monster, current());
  }
}

// No state ever ends or restarts.
void RunInParallel(Contexts& contexts, GameEntity& monster) {
  MonsterLogicStateComponent& logic = monster.monsterLogicState();
  for (const Ref<MonsterLogicState>& state : logic.states) {
    if (logic.logicIndex == kNotStarted) {
      StartState(contexts, monster, *state);
    }
    UpdateLogic(contexts, monster, *state);
  }
  logic.logicIndex = 0;
}

bool IsFrozen(const GameEntity& monster) {
  return monster.hasDeath() || (monster.hasStun() && monster.stun().active) ||
         (monster.hasSleep() && monster.sleep().timer > 0);
}

void UpdateMonsterLogicState(Contexts& contexts, GameEntity& monster) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  if (IsFrozen(monster) || logic.states.empty()) {
    return;
  }
  // One monster with faulty data must not stop the others, nor its own death.
  Guarded(typeid(MonsterLogicSystem), [&] {
    switch (logic.updeate) {
      case MonsterLogicUpdateType::SEQUENCE:
        return RunOneAtATime(contexts, monster, false);
      case MonsterLogicUpdateType::RANDOM:
        return RunOneAtATime(contexts, monster, true);
      case MonsterLogicUpdateType::PARALLEL:
        return RunInParallel(contexts, monster);
    }
  });
}

void CleanupMonsters(GameGroup monsters) {
  for (GameEntity& monster : monsters) {
    if (monster.hasAttackTrigger()) {
      monster.RemoveAttackTrigger();
    }
    if (monster.hasMoveTrigger()) {
      monster.RemoveMoveTrigger();
    }
    if (monster.hasDeathTrigger()) {
      monster.RemoveDeathTrigger();
    }
  }
}

GameGroup MonstersWith(const Contexts& contexts, ComponentId<GameEntity> flag) {
  return contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, flag));
}

}  // namespace

MonsterLogicSystem::MonsterLogicSystem(Contexts& contexts)
    : _contexts(contexts),
      _playerMonsters(MonstersWith(contexts, GameMatcher::Player)),
      _enemyMonsters(MonstersWith(contexts, GameMatcher::Enemy)),
      _neutralMonsters(MonstersWith(contexts, GameMatcher::NeutralMonster)),
      _playerNewcomers(_playerMonsters.set(), GroupEvent::Added),
      _enemyNewcomers(_enemyMonsters.set(), GroupEvent::Added) {}

void MonsterLogicSystem::Execute() {
  if (!Rules::IsRunning(_contexts)) {
    return;
  }
  const bool withEnemies = !_contexts.game.isSinglePlayer();
  // Those that came before the step take it with the others.
  _playerNewcomers.Drain(_newcomers);
  UpdateMonsters(_playerMonsters);
  // So do the copies that the deaths of the player's pass sent to the enemy.
  _enemyNewcomers.Drain(_newcomers);
  if (withEnemies) {
    UpdateMonsters(_enemyMonsters);
  }
  UpdateNewcomers(withEnemies);
  UpdateNeutralMonsters(_neutralMonsters);
  for (const EntityRef<Entity>& ref : std::exchange(_walkedOff, {})) {
    if (const auto* monster = static_cast<const GameEntity*>(ref.get())) {
      CheckForBossKilling(_contexts, *monster);
    }
  }
}

void MonsterLogicSystem::Cleanup() {
  if (Rules::IsRunning(_contexts)) {
    CleanupMonsters(_playerMonsters);
    CleanupMonsters(_enemyMonsters);
  }
}

void MonsterLogicSystem::UpdateMonsters(GameGroup monsters) {
  for (GameEntity& monster : monsters) {
    UpdateWalker(monster);
  }
}

// A monster on a side's path.
void MonsterLogicSystem::UpdateWalker(GameEntity& monster) {
  UpdateMonsterLogicState(_contexts, monster);
  if (UpdateMonsterPathPosition(_contexts, monster)) {
    _walkedOff.emplace_back(&monster);
  }
  UpdateMonsterDeathStatus(_contexts, monster);
}

// The master makes monsters during the step: summons, and the copies of respawning monsters. A
// client has them from its batch on and walks them in the step of that frame, and no position
// travels, so they take their first step in this one. So do the monsters that they make in it.
void MonsterLogicSystem::UpdateNewcomers(bool withEnemies) {
  for (int round = 0; round < kNewcomerRounds; ++round) {
    const bool players = UpdateNewcomers(_playerNewcomers, _playerMonsters);
    const bool enemies = withEnemies && UpdateNewcomers(_enemyNewcomers, _enemyMonsters);
    if (!players && !enemies) {
      return;
    }
  }
}

bool MonsterLogicSystem::UpdateNewcomers(Collector& newcomers, GameGroup side) {
  newcomers.Drain(_newcomers);
  bool any = false;
  for (const EntityRef<Entity>& ref : _newcomers) {
    if (auto* monster = static_cast<GameEntity*>(ref.get()); monster && side.Contains(*monster)) {
      UpdateWalker(*monster);
      any = true;
    }
  }
  return any;
}

void MonsterLogicSystem::UpdateNeutralMonsters(GameGroup monsters) {
  for (GameEntity& monster : monsters) {
    UpdateMonsterLogicState(_contexts, monster);
    UpdateMonsterDeathStatus(_contexts, monster);
  }
}

}  // namespace qx
