/*
 * Turns a battle's mode into components and flags on the game context, and runs the two modes that
 * act during play. `ApplyModes` writes the mode's numbers from the battle's modifiers, and
 * `InitModesStartParams` then applies the one start value among them. On the master,
 * `BattleModeSystem` changes random towers to kinds of the deck on a timer, and gives towers tiers
 * in return for kills. Timers and spent kills live in the components, not in the system.
 */
#include "battle/core/battle_modes.h"

#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/restore/statistic_data.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr float kRandomChangeDelay = 1.5f;

}  // namespace

void BattleModeExtensions::ApplyModes(Contexts& contexts, const LibBattle& battle) {
  // Leaves everything as it stands, the two flags below included.
  if (battle.mode == BattleMode::NONE) {
    return;
  }
  GameContext& game = contexts.game;
  // Both flags are written for each mode but NONE, so applying another mode clears them.
  game.SetNoCritMode(battle.mode == BattleMode::CRIT_BLOCKER);
  game.SetEchoMode(battle.mode == BattleMode::RANDOM_DECK);
  switch (battle.mode) {
    case BattleMode::START_TIER:
      game.ReplaceStartTierMode(RoundToInt(battle.modifier(0)));
      break;
    case BattleMode::VP_MOD:
      game.ReplaceWeaknessMode(battle.modifier(1), RoundToInt(battle.modifier(0)));
      break;
    case BattleMode::MONSTERS_AMOUNT:
      game.ReplaceApocalypticMode(battle.modifier(0));
      break;
    case BattleMode::CHANGE_UNIT_TYPE:
      game.ReplaceRandomTowerMode(0, battle.modifier(0), RoundToInt(battle.modifier(1)));
      break;
    case BattleMode::TIER_FOR_KILL:
      // These are cut, not rounded as in the other modes: 2.9 gives 2 here and 3 there.
      game.ReplaceTierForKillMode(battle.modifier(0), TruncToInt(battle.modifier(1)),
                                  TruncToInt(battle.modifier(2)), 0, 0);
      break;
    default:
      break;
  }
}

void BattleModeExtensions::InitModesStartParams(Contexts& contexts) {
  if (contexts.game.hasWeaknessMode()) {
    // Only the local side starts with this value.
    Side::SetVitalPower(contexts, true, contexts.game.weaknessMode().startVpValue);
  }
}

void BattleModeSystem::Execute() {
  if (NetworkExtension::IsMaster(_contexts) && Rules::IsRunning(_contexts)) {
    UpdateModes();
  }
}

void BattleModeSystem::UpdateModes() {
  if (_contexts.game.hasRandomTowerMode()) {
    UpdateRandomTowerMode(_contexts.game.randomTowerMode());
  }
  if (_contexts.game.hasTierForKillMode()) {
    for (const bool player : kSides) {
      ApplyTierForKill(player);
    }
  }
}

void BattleModeSystem::UpdateRandomTowerMode(RandomTowerModeComponent& mode) {
  // The change comes in the call after the timer has run out. Adding the cooldown keeps the
  // overshoot: with a cooldown of 10, a timer at -0.05 goes on from 9.95.
  if (mode.timer > 0) {
    mode.timer -= Rules::Delta(_contexts);
    return;
  }
  for (const bool player : kSides) {
    ApplyRandomTowerModeEffect(mode.count, player);
  }
  mode.timer += mode.cooldown;
}

void BattleModeSystem::ApplyRandomTowerModeEffect(int count, bool player) {
  List<GameEntity*> towers = TowerExtension::GetTowers(_contexts, player);
  const List<Ref<TowerProgress>>& deck = Side::Deck(_contexts, player);
  // As the list shrinks, at most the larger half of the towers changes.
  for (int changed = 0; changed < std::min(count, towers.count()); ++changed) {
    // Five towers and a count of 10 give three changes, as the index meets the shrinking list at 3
    // against 2. The drawn kind may be the one the tower already has.
    const int index = RandomExtension::RandomRange(_contexts, 0, towers.count());
    const int slot = RandomExtension::RandomRange(_contexts, 0, deck.count());
    ProgressExtension::TowerDelayChangeType(_contexts, *towers[index], deck[slot]->libTower->id,
                                            kRandomChangeDelay, EffectHashes::GlitchModeEffect);
    // Keeps a tower from being drawn twice in one round.
    towers.RemoveAt(index);
  }
}

// Pays for one rise per call and keeps the surplus. With a `killCount` of 10 and 25 kills, two
// calls each raise a tower, and 5 kills stay towards the next.
void BattleModeSystem::ApplyTierForKill(bool player) {
  TierForKillModeComponent& mode = _contexts.game.tierForKillMode();
  int& spent = player ? mode.killsSpentPlayer : mode.killsSpentEnemy;
  const StatisticData& statistic = Side::Statistic(_contexts, player);
  const int kills =
      statistic.normalKill + statistic.specialKill + statistic.miniBossKill + statistic.bossKill;
  if (kills - spent < mode.killCount) {
    return;
  }
  // Tiers count from 0, so with a `maxTier` of 7 the top is 6, and a step of 3 from tier 5 stops
  // there.
  const int topTier = Rules::Globals(_contexts).maxTier - 1;
  List<GameEntity*> towers = TowerExtension::GetTowers(_contexts, player);
  towers.RemoveAll([topTier](const GameEntity* tower) { return tower->tier().value >= topTier; });
  if (towers.empty()) {
    // Nothing is spent when no tower can rise, so the kills wait for one that can.
    return;
  }
  GameEntity& tower = *towers[RandomExtension::RandomRange(_contexts, 0, towers.count())];
  const int tier = std::min(tower.tier().value + mode.tierStep, topTier);
  ProgressExtension::TowerDelayChangeTier(_contexts, &tower, tower, 0, 0,
                                          EffectHashes::PowerUpSword, tier);
  spent += mode.killCount;
}

}  // namespace qx
