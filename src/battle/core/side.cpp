/*
 * Picks between the paired state of the two sides by one flag, so that a rule can be written once
 * and run for either. Nothing is kept here but one empty deck; each call reads the contexts again.
 * Getters that return a reference give the stored value itself, so writing through them makes no
 * `Replace` call, while the setters put in a new value through `Replace`. Each component must
 * exist before its getter is called, except the enemy's deck.
 */
#include "battle/core/side.h"

#include "data/battle/lib_tower.h"

namespace qx::Side {

int Health(const Contexts& contexts, bool player) {
  const ProgressContext& progress = contexts.progress;
  return player ? progress.playerHealth().current : progress.enemyHealth().current;
}

int MaxHealth(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerHealth().max : contexts.progress.enemyHealth().max;
}

// `Replace` takes the whole component, so the maximum is read first and written back beside the
// new value. `current` goes in as given, without being clamped between 0 and the maximum.
void SetHealth(Contexts& contexts, bool player, int current) {
  const int max = MaxHealth(contexts, player);
  player ? contexts.progress.ReplacePlayerHealth(current, max)
         : contexts.progress.ReplaceEnemyHealth(current, max);
}

int VitalPower(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerVitalPower().value
                : contexts.progress.enemyVitalPower().value;
}

void SetVitalPower(Contexts& contexts, bool player, int value) {
  player ? contexts.progress.ReplacePlayerVitalPower(value)
         : contexts.progress.ReplaceEnemyVitalPower(value);
}

int BuildCost(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerBuildCost().value
                : contexts.progress.enemyBuildCost().value;
}

void SetBuildCost(Contexts& contexts, bool player, int value) {
  player ? contexts.progress.ReplacePlayerBuildCost(value)
         : contexts.progress.ReplaceEnemyBuildCost(value);
}

int BossKill(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerBossKill().value
                : contexts.progress.enemyBossKill().value;
}

void SetBossKill(Contexts& contexts, bool player, int value) {
  player ? contexts.progress.ReplacePlayerBossKill(value)
         : contexts.progress.ReplaceEnemyBossKill(value);
}

int CronosCharges(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerCronosCharges().value
                : contexts.progress.enemyCronosCharges().value;
}

void SetCronosCharges(Contexts& contexts, bool player, int value) {
  player ? contexts.progress.ReplacePlayerCronosCharges(value)
         : contexts.progress.ReplaceEnemyCronosCharges(value);
}

// The reference leads to the component's own field although the contexts are const, so an
// assignment changes the battle at once. The field has 16 bits: a stored tier must stay within
// 32767.
std::int16_t& MaxTier(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerMaxTier().value : contexts.progress.enemyMaxTier().value;
}

float CritDamage(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerCritDamage().value
                : contexts.progress.enemyCritDamage().value;
}

float MonsterHealthCoef(const Contexts& contexts, bool player) {
  return player ? contexts.progress.playerMonsterHealthCoef().value
                : contexts.progress.enemyMonsterHealthCoef().value;
}

bool IsGod(const Contexts& contexts, bool player) {
  return player ? contexts.progress.isGodPlayer() : contexts.progress.isGodEnemy();
}

float& SnowstormPercent(const Contexts& contexts, bool player) {
  return player ? contexts.progress.snowstormPercentPlayer().value
                : contexts.progress.snowstormPercentEnemy().value;
}

float& FlowPercent(const Contexts& contexts, bool player) {
  return player ? contexts.progress.flowPercentPlayer().value
                : contexts.progress.flowPercentEnemy().value;
}

// Gives the stored list and not a copy: what a caller adds or removes is there for the next
// reader.
List<float>& AttackSpeedDown(const Contexts& contexts, bool player) {
  return player ? contexts.progress.attackSpeedDownPlayer().value
                : contexts.progress.attackSpeedDownEnemy().value;
}

StatisticData& Statistic(const Contexts& contexts, bool player) {
  return player ? *contexts.progress.playerStatistic().value
                : *contexts.progress.enemyStatistic().value;
}

PlayerBuffsInfo& Buffs(const Contexts& contexts, bool player) {
  return player ? *contexts.progress.playerBuffs().value : *contexts.progress.enemyBuffs().value;
}

// Both sides' bot data hang on one component, so `battleAiUpgrade` must be set whichever side is
// asked for.
AiBotData& BotData(const Contexts& contexts, bool player) {
  return player ? *contexts.progress.battleAiUpgrade().playerData
                : *contexts.progress.battleAiUpgrade().enemyData;
}

const PlayerInfo& Info(const Contexts& contexts, bool player) {
  return player ? *contexts.progress.playerInfo().value : *contexts.progress.enemyInfo().value;
}

const List<Ref<TowerProgress>>& Deck(const Contexts& contexts, bool player) {
  // Static because the function returns a reference; an ordinary local list would be gone before
  // the caller could read it.
  static const List<Ref<TowerProgress>> kNoDeck;
  const ProgressContext& progress = contexts.progress;
  // The local deck is read without a test and must be set before the first call. The test below is
  // for the enemy's alone.
  if (player) {
    return progress.deckProgressPlayer().towers;
  }
  return progress.hasDeckProgressEnemy() ? progress.deckProgressEnemy().towers : kNoDeck;
}

// Compares library ids, not the `progressId` that `Rules::KindProgress` takes. With no enemy deck
// the search runs over the empty list and finds nothing, so callers need no test of their own for
// a siege.
Ref<TowerProgress> FindKind(const Contexts& contexts, bool player, int towerLibId) {
  return Deck(contexts, player).Find([towerLibId](const Ref<TowerProgress>& kind) {
    return kind->libTower->id == towerLibId;
  });
}

FieldGrid& Field(const Contexts& contexts, bool player) {
  return player ? contexts.game.fieldPlayer().value : contexts.game.fieldEnemy().value;
}

Vec2 Anchor(const Contexts& contexts, bool player) {
  return player ? contexts.game.boardPoses().value.player : contexts.game.boardPoses().value.enemy;
}

const VertexPath& Path(const Contexts& contexts, bool player) {
  return player ? contexts.game.pathPlayer().vpath : contexts.game.pathEnemy().vpath;
}

// The path is stored around the anchor, so one addition brings a point into the world: with the
// anchor at (4, 2) and a path point of (1, -3), the result is (5, -1).
Vec2 PathPoint(const Contexts& contexts, bool player, float distance, PathEnd end) {
  return Anchor(contexts, player) + Path(contexts, player).PointAtDistance(distance, end).xy();
}

GameGroup Monsters(const Contexts& contexts, bool player) {
  return player ? contexts.game.monstersGroup().playerMonsters
                : contexts.game.monstersGroup().enemyMonsters;
}

}  // namespace qx::Side
