/*
 * Takes monsters out of the battle, whether they are killed or reach the end of their path, and
 * settles what follows. Both endings add a death with a delay; `UpdateMonsterDeathStatus` then
 * shrinks the monster frame by frame and marks it destroyed when the delay runs out. That death
 * component also keeps a monster from ending twice. Kills and vital power are booked on master and
 * clients alike, while the side's loss of health, respawns and infection zones are the master's
 * alone.
 */
#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_logic.h"
#include "battle/combat/path_objects.h"
#include "battle/core/battle_progress.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/meta/lib_quest.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"
#include "engine/math/scalar.h"

namespace qx::MonsterLogic {
namespace {

// The sound of a monster's death.
constexpr int mdshash = StringHash("MonsterDeath");
// The scale that a monster gains or loses in a second as it comes and goes.
constexpr float kScaleRate = 5;

}  // namespace

void CheckForBossKilling(Contexts& contexts, const GameEntity& monster) {
  const LibMonster& lib = *monster.monster().lib;
  const bool player = monster.isPlayer();
  // A side already at 0 health gets no boss counted.
  if (lib.type != MonsterType::BOSS || Side::Health(contexts, player) <= 0) {
    return;
  }
  ++Side::Statistic(contexts, player).bossKill;
  Side::SetBossKill(contexts, player, Side::BossKill(contexts, player) + 1);
  // Both sides get the two counts above; the quest advances only for the player's side, and not in
  // a battle without rewards.
  if (player && !contexts.game.isNoRewardBattle()) {
    ContextsIdExtensions::AddQuestValue(contexts, QuestValueType::KILL_BOSS_TYPE, 1, lib.id);
  }
}

namespace {

void ChargeVpToPlayer(Contexts& contexts, const GameEntity& monster, int vpValue, bool player) {
  // An owner set on the monster overrides the side passed in.
  const bool paid = monster.hasChangeVpOwner() ? monster.changeVpOwner().isPlayer : player;
  ProgressExtension::ChangeVp(contexts, vpValue, paid);
  if (monster.hasShowVpValue() && monster.showVpValue().show) {
    EffectExtension::ShowAt(contexts, EffectHashes::VpAddEffect, monster)->AddVp(vpValue);
  }
}

void CountVpForKill(Contexts& contexts, const GameEntity& monster) {
  const GameContext& game = contexts.game;
  float factor = game.hasWeaknessMode() ? game.weaknessMode().vpModifier : 1;
  if (game.hasApocalypticMode()) {
    factor *= game.apocalypticMode().vpModifier;
  }
  // Rounded once, after both factors: a vital power of 5 with 1.5 and 1.5 gives 11.25, so 11.
  const int amount = RoundToInt(factor * monster.vitalPower().value);
  ChargeVpToPlayer(contexts, monster, amount, monster.isPlayer());
  // In co-op the other side gets the full amount too, not a split.
  if (Rules::Battle(contexts).type == BattleType::COOP) {
    ChargeVpToPlayer(contexts, monster, amount, !monster.isPlayer());
  }
}

void LayInfectionZone(Contexts& contexts, const GameEntity& monster) {
  GameEntity* tower = Rules::FindById(contexts, monster.infect().towerId);
  // The tower may be gone by the time the monster dies, and then no zone is laid.
  if (!tower) {
    return;
  }
  const std::uint16_t tier = tower->tier().value;
  const float ttl = TowerExtension::EffectStat(TowerExtension::KindOf(contexts, *tower), tier,
                                               TowerEffectType::INFECT, 0);
  PathObjectExtension::CreatePathObject(contexts, tower, tower->tower().libBullet->pathObjectId,
                                        tier, monster.pathDistance().value, ttl, false, false,
                                        tower->isPlayer());
}

void InvokeOnDeathEffects(Contexts& contexts, const GameEntity& monster) {
  // The besieged side has no board on which a monster could come back.
  if (monster.isRespawn() && !contexts.game.isSinglePlayer()) {
    // It comes back on the other side, with its maximum health and not what it had when it died.
    MonsterExtension::MonsterSpawn(contexts, monster.monster().lib, monster.health().max,
                                   monster.health().baseh, !monster.isPlayer(), false,
                                   monster.vitalPower().value, monster.monsterWaveIndex().value,
                                   false);
  }
  if (monster.hasInfect()) {
    LayInfectionZone(contexts, monster);
  }
}

void Kill(Contexts& contexts, GameEntity& monster) {
  // From here on `hasDeath` holds, so the monster is not killed and counted a second time.
  monster.AddDeath(MonsterExtension::kDeathDelay);
  monster.ReplaceDeathTrigger(0);
  CountKill(contexts, monster);
  SoundExtension::PlaySound(contexts, mdshash);
  CountVpForKill(contexts, monster);
  if (NetworkExtension::IsMaster(contexts)) {
    InvokeOnDeathEffects(contexts, monster);
  }
}

}  // namespace

void CountKill(Contexts& contexts, const GameEntity& monster) {
  StatisticData& statistic = Side::Statistic(contexts, monster.isPlayer());
  switch (monster.monster().lib->type) {
    case MonsterType::NORMAL:
      ++statistic.normalKill;
      break;
    case MonsterType::SPECIAL:
      ++statistic.specialKill;
      break;
    case MonsterType::MINI_BOSS:
      ++statistic.miniBossKill;
      break;
    case MonsterType::BOSS:
      CheckForBossKilling(contexts, monster);
      break;
  }
}

bool UpdateMonsterPathPosition(Contexts& contexts, GameEntity& monster) {
  const bool player = monster.isPlayer();
  if (monster.hasDeath() || monster.pathDistance().value < Side::Path(contexts, player).length()) {
    return false;
  }
  monster.AddDeath(MonsterExtension::kDeathDelay);
  // Where `IsGod` holds, the monster still leaves, but the side loses nothing.
  if (NetworkExtension::IsMaster(contexts) && !Side::IsGod(contexts, player)) {
    // Stops at 0, which the cast to an unsigned type below relies on: health 2 against an attack
    // of 5 leaves 0, not -3.
    const int health = std::max(0, Side::Health(contexts, player) - monster.monster().lib->attack);
    Side::SetHealth(contexts, player, health);
    NetworkExtension::SendCommand(contexts,
                                  PlayerHealthData{static_cast<std::uint16_t>(health), player});
  }
  return true;
}

void UpdateMonsterDeathStatus(Contexts& contexts, GameEntity& monster) {
  const float delta = Rules::Delta(contexts);
  const float scale = monster.scale().value;
  if (monster.hasDeath()) {
    monster.death().delay -= delta;
    // At a rate of 5, a full-size monster shrinks to nothing in 0.2 seconds; the delay, not the
    // scale, decides when it is destroyed.
    monster.ReplaceScale(std::max(0.0f, scale - delta * kScaleRate));
    if (monster.death().delay <= 0) {
      monster.SetDestroyed(true);
    }
  } else if (monster.health().current <= 0) {
    Kill(contexts, monster);
  } else if (scale != 1) {
    // Capped at exactly 1, so the test above turns false and the growing stops.
    monster.ReplaceScale(std::min(1.0f, scale + delta * kScaleRate));
  }
}

}  // namespace qx::MonsterLogic
