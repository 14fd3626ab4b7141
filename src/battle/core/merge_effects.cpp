// What some kinds do as they merge, and the drops that are no merges.
#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_wave_system.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/battle_progress.h"
#include "battle/core/board.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/special_cells.h"
#include "battle/core/tower_merge.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "engine/math/scalar.h"

namespace qx::MergeEffectsExtension {
namespace {

using enum TowerEffectType;
using EffectExtension::ShowAt;
using RandomExtension::Pick;
using RandomExtension::RandomRange;
using TowerExtension::CanRise;
using TowerExtension::EffectStat;
using TowerExtension::GetTowers;
using TowerExtension::KindOf;

constexpr float kTierUpDelay = 0.5f;
constexpr float kAssassinDelay = 1;
constexpr float kIdolFallbackHealth = 10;
// An idol's monster belongs to no wave, so its wave index is drawn below 0.
constexpr int kLowestIdolWaveIndex = -99999;
constexpr int kSwapSound = StringHash("tower_swap");

// Asks the tower's kind, so the answer does not depend on its tier.
bool Has(const Contexts& contexts, const GameEntity& tower, TowerEffectType effect) {
  return TowerExtension::HasEffect(KindOf(contexts, tower), effect);
}

// The first of the two that has the effect, or null.
template <class Tower>
Tower* Bearer(const Contexts& contexts, Tower& t1, Tower& t2, TowerEffectType effect) {
  // `t1` wins when both towers have the effect, so a merge of two equal kinds applies it once,
  // with the stats of `t1`.
  if (Has(contexts, t1, effect)) {
    return &t1;
  }
  return Has(contexts, t2, effect) ? &t2 : nullptr;
}

// Reads the stat at the tier the tower has now. For a tower that is being merged, that is the tier
// from before the merge.
float StatOf(const Contexts& contexts, const GameEntity& tower, TowerEffectType effect,
             int position) {
  return EffectStat(KindOf(contexts, tower), tower.tier().value, effect, position);
}

// Works on the shared list `tmp().monsters`, which `ActivateSleepStone` fills too, so do not call
// this while walking that list. The returned entity does not depend on the list. Null when the
// side has no monsters.
const GameEntity* FrontMonster(Contexts& contexts, bool player) {
  const auto& monsters =
      TowerExtension::GetMonsters(contexts, contexts.game.tmp().monsters, player);
  return monsters.empty() ? nullptr : monsters.front();
}

void ArmTierUp(Contexts& contexts, const GameEntity& owner, GameEntity& tower, int effect,
               int targetEffect) {
  // Tiers count from 0, so the highest is `maxTier - 1`. With a `maxTier` of 7, a tower of tier 4
  // is sent to 5, while one of tier 6 is sent to 6 again: it gets the effects but no higher tier.
  const int tier = std::min(tower.tier().value + 1, Rules::Globals(contexts).maxTier - 1);
  ProgressExtension::TowerDelayChangeTier(contexts, &owner, tower, kTierUpDelay, effect,
                                          targetEffect, tier);
}

void ApplyCreatorEffect(Contexts& contexts, int maxTier, bool player) {
  // The tier is drawn before the kind. Both draws take from the battle's random, so swapping them
  // would change what a given seed leads to.
  const int tier = RandomRange(contexts, 0, maxTier);
  const Ref<TowerProgress> kind = Pick(contexts, Side::Deck(contexts, player));
  ProgressExtension::BuildCustomTower(contexts, kind, tier, player, true);
}

// Makes one monster from the idol's three stats: 0 is the share of a wave monster's health, 1 the
// share of its vital power, and 2 the library id of the monster. They are read from the library
// tower itself, so the idol's tier plays no part. The result may be null, and callers test for it.
GameEntity* SpawnIdolMonster(Contexts& contexts, const LibTower& idol, bool onPlayerPath) {
  const auto raw = [&](int position) { return idol.EffectStat(IDOL_SPAWNER, position).value; };
  const Ref<LibMonster> monster = Rules::Library(contexts).GetMonster(TruncToInt(raw(2)));
  const LibBattle& battle = Rules::Battle(contexts);
  const BattleWaveComponent& wave = contexts.progress.battleWave();
  using Waves = MonsterWaveSystem;
  const bool pvp = IsPvpLike(battle.type);
  // The idol's monster is as strong as the current wave would make it. PvP-like battles work that
  // out from the wave's index and time, the others from the start health and its step.
  const float waveHealth =
      pvp ? Waves::CalcMonsterHealthPvP(monster, battle.WaveAt(wave.waveIndex), wave.waveTime,
                                        wave.startHp)
          : Waves::CalcMonsterHealthCoop(monster, wave.startHp, wave.incHpStep, 0, 1);
  const int waveVp = pvp ? Waves::CalcVitalPowerPvP(monster, wave.waveIndex)
                         : Waves::CalcVitalPowerCoop(monster, wave.vp);
  // With a share of 0.5 and a wave health of 200, the monster has 100. When the product is not
  // above 0, `kIdolFallbackHealth` stands in as the first health argument, so the monster does not
  // start without health.
  const float health = raw(0) * waveHealth;
  return MonsterExtension::MonsterSpawn(
      contexts, monster, health > 0 ? health : kIdolFallbackHealth, health, onPlayerPath, false,
      RoundToInt(raw(1) * waveVp), RandomRange(contexts, kLowestIdolWaveIndex, 0), true);
}

// In a PvP-like battle the monster burdens the opponent's path, but the merging side is set as the
// owner of its vital power change. Otherwise the merging side's own path gets a monster, and so
// does the partner's unless the game is single-player.
void ApplyIdolEffect(Contexts& contexts, const LibTower& idol, bool player) {
  if (IsPvpLike(Rules::Battle(contexts).type)) {
    if (GameEntity* monster = SpawnIdolMonster(contexts, idol, !player)) {
      monster->ReplaceChangeVpOwner(player);
      monster->SetImmuneToInstantKill(true);
    }
    return;
  }
  if (!contexts.game.isSinglePlayer()) {
    SpawnIdolMonster(contexts, idol, !player);
  }
  if (GameEntity* monster = SpawnIdolMonster(contexts, idol, player)) {
    monster->SetImmuneToInstantKill(true);
  }
}

void ApplyNuclear(Contexts& contexts, GameEntity& tower, bool player) {
  // The shot goes to the path distance at which the side's front monster is now. Without a monster
  // there is nothing to aim at and the effect is lost.
  if (const GameEntity* monster = FrontMonster(contexts, player)) {
    TowerExtension::TowerAttackPath(contexts, tower, monster->pathDistance().value, /*speed=*/0,
                                    /*crit=*/false, /*special=*/true, /*pottl=*/0,
                                    /*invertPath=*/false);
  }
}

// A partner is not robbed: the share is a gift.
void ApplyVpStealing(Contexts& contexts, const GameEntity& thief, bool player) {
  const BattleType type = Rules::Battle(contexts).type;
  if (type == BattleType::CLAN_WAR_SIEGE) {
    return;
  }
  // `FindEffect` is used without a null test, so `thief` must have VP_STEALING;
  // `ApplyMergeEffects` makes sure of it through `Bearer`. A second stat, where there is one, is
  // the share for co-op; without it co-op uses the first.
  const bool hasCoopShare = thief.tower().lib->FindEffect(VP_STEALING)->stats.count() > 1;
  const int position = type == BattleType::COOP && hasCoopShare ? 1 : 0;
  // Worked out before either side's vital power changes. With a share of 0.1 and 250 on the other
  // side, the loot is 25: a PvP-like battle then leaves the other side 225, while a co-op partner
  // keeps 250.
  const int loot = RoundToInt(StatOf(contexts, thief, VP_STEALING, position) *
                              Side::VitalPower(contexts, !player));
  ProgressExtension::ChangeVp(contexts, loot, player);
  if (IsPvpLike(type)) {
    ProgressExtension::ChangeVp(contexts, -loot, !player);
  }
}

void ActivateSleepStone(Contexts& contexts, const ProgressEntity& kind, int tier, bool player) {
  // In co-op the monsters of both sides fall asleep, in other battles only those that carry the
  // flag of the merging side.
  const bool coop = Rules::Battle(contexts).type == BattleType::COOP;
  List<GameEntity*>& monsters = contexts.game.tmp().monsters;
  contexts.game
      .GetGroup(coop ? GameMatcher::AllOf(GameMatcher::Monster)
                     : GameMatcher::AllOf(GameMatcher::Monster, Side::Flag(player)))
      .GetEntities(monsters);
  MonstersSleepData sleep{List<int>::Empty(), EffectStat(kind, tier, SLEEPSTONE, 0)};
  for (const GameEntity* monster : monsters) {
    // A monster without a network id cannot be named in the message, so it is left out of the list
    // of ids, but it still sleeps here because `ApplyMassSleep` gets the whole list.
    if (monster->hasNetworkId()) {
      sleep.monsterNids.push_back(monster->networkId().value);
    }
  }
  SleepStoneExtensions::ApplyMassSleep(monsters, sleep.duration);
  NetworkExtension::SendCommand(contexts, sleep);
}

void TryTierUpRandomTower(Contexts& contexts, const GameEntity& owner, bool player) {
  // The stat is the chance. At 0.3 a draw of 0.25 goes on and one of 0.31 ends it; a draw equal to
  // the chance still succeeds.
  if (RandomRange(contexts, 0.0f, 1.0f) > StatOf(contexts, owner, TOWER_TIER_UP_ON_MERGE, 0)) {
    return;
  }
  List<GameEntity*>& towers = GetTowers(contexts, player);
  // Narrows the list that `GetTowers` returned by reference, so nobody may be walking that list
  // during this call. Only towers with the same effect stay. Those of the highest tier are not
  // sorted out, and `ArmTierUp` caps them.
  towers.RemoveAll(
      [&](const GameEntity* tower) { return !Has(contexts, *tower, TOWER_TIER_UP_ON_MERGE); });
  if (!towers.empty()) {
    ArmTierUp(contexts, owner, *Pick(contexts, towers), EffectHashes::FactoryDroneTierUp,
              EffectHashes::StarAddEffect);
  }
}

void SpendCronosUpgrades(Contexts& contexts, const GameEntity& t1, const GameEntity& t2,
                         int upgrades, bool player) {
  int left = upgrades;
  // Each earned upgrade gets one draw for an extra one. The loop is bound by `upgrades` and not by
  // the growing `left`, so extra upgrades earn no draws: 2 earned upgrades become at most 4.
  for (int draw = 0; draw < upgrades; ++draw) {
    if (RandomRange(contexts, 0.0f, 1.0f) <= StatOf(contexts, t1, CRONOS_CHARGING, 1)) {
      ++left;
    }
  }
  List<GameEntity*>& towers = GetTowers(contexts, player);
  // `t2` is being used up by the merge and must not be raised. Charging towers are left out as
  // well, so an upgrade does not go to another of their kind.
  towers.RemoveAll([&](const GameEntity* tower) {
    return tower == &t2 || Has(contexts, *tower, CRONOS_CHARGING);
  });
  // A drawn tower leaves the list, so no tower gets two upgrades at once. With 4 upgrades and 3
  // towers, each tower rises once and the fourth upgrade lapses.
  for (; left > 0 && !towers.empty(); --left) {
    GameEntity* tower = Pick(contexts, towers);
    towers.Remove(tower);
    ArmTierUp(contexts, t1, *tower, EffectHashes::CronosProjectile,
              EffectHashes::CronosUnitUpgrade);
  }
}

// Adds the tier of `t2`, counted from 1, to the side's charges and trades full sets for upgrades.
// With 5 charges per upgrade, 3 held and a `t2` of tier 2, the total is 3 + 3 = 6: one upgrade is
// spent and 1 charge stays. `t2` must still have its tier and network id.
void CronosGetCharge(Contexts& contexts, const GameEntity& t1, const GameEntity& t2, bool player) {
  const int perUpgrade = TruncToInt(StatOf(contexts, t1, CRONOS_CHARGING, 0));
  // Guards the division below. The stat is truncated, so a value such as 0.9 becomes 0 and fails
  // here too.
  Check(perUpgrade >= 1, "Tower {} needs no charge for an upgrade", t1.tower().lib->id);
  const int total = Side::CronosCharges(contexts, player) + t2.tier().value + 1;
  const int charges = total % perUpgrade;
  // The remainder is less than `perUpgrade`, so it fits the message's 8 bits as long as an upgrade
  // costs no more than 256 charges.
  NetworkExtension::SendCommand(
      contexts, CronosChargeData{static_cast<std::uint8_t>(charges), player, t2.networkId().value});
  SpendCronosUpgrades(contexts, t1, t2, total / perUpgrade, player);
  Side::SetCronosCharges(contexts, player, charges);
}

void Swap(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player) {
  // Taken before the first `glide`, which overwrites the field position of `t1`; `t2` would
  // otherwise be sent to its own cell.
  const Vec2Int origin = t1.fieldPosition().value;
  const Vec2 originPos = FieldExtension::CellPosition(contexts, origin, player);
  // Keeps the tower's cell and the grid in step while only the goal of its movement is set. The
  // two calls write both cells, so each grid id is replaced by the other and none is lost or
  // doubled.
  const auto glide = [&](GameEntity& tower, Vec2Int cell, Vec2 pos) {
    tower.ReplaceToPosition(pos);
    tower.ReplaceFieldPosition(cell);
    tower.ReplaceToScale(1);
    Side::Field(contexts, player)[cell] = tower.id().value;
  };
  // By cell, not by `Position`: `t2` may still be gliding, or be under the player's finger.
  const Vec2Int target = t2.fieldPosition().value;
  glide(t1, target, FieldExtension::CellPosition(contexts, target, player));
  glide(t2, origin, originPos);
  EffectExtension::CreateEffect(contexts, EffectHashes::SmokePuff, kNoId, originPos);
  ShowAt(contexts, EffectHashes::SmokePuff, t2);
  SoundExtension::PlaySound(contexts, kSwapSound);
  // Has to follow both glides, because neighbours are looked up through the grid and the field
  // positions.
  ProgressExtension::RefreshTowerEffects(contexts, player);
}

}  // namespace

// The effects do not exclude each other: a merge applies each one that either tower has, in this
// order. Stats come from `t1` and `t2` as they were before the merge, so both must still hold
// their components; `merged` gives only the bound for the creator's tier.
void ApplyMergeEffects(Contexts& contexts, GameEntity& t1, GameEntity& t2, const GameEntity& merged,
                       bool player) {
  const auto bearer = [&](TowerEffectType effect) { return Bearer(contexts, t1, t2, effect); };
  if (bearer(GLOVE_OF_CREATOR)) {
    ApplyCreatorEffect(contexts, merged.tier().value, player);
  }
  if (const GameEntity* idol = bearer(IDOL_SPAWNER)) {
    ApplyIdolEffect(contexts, *idol->tower().lib, player);
  }
  if (GameEntity* launcher = bearer(NUCLEAR)) {
    ApplyNuclear(contexts, *launcher, player);
  }
  if (const GameEntity* thief = bearer(VP_STEALING)) {
    ApplyVpStealing(contexts, *thief, player);
  }
  if (const GameEntity* stone = bearer(SLEEPSTONE)) {
    // The sleep lasts as long as the merged tier grants, which is one above the stone's own. A
    // stone of tier 2 uses the stat of tier 3.
    ActivateSleepStone(contexts, KindOf(contexts, *stone), stone->tier().value + 1, player);
  }
  if (const GameEntity* owner = bearer(TOWER_TIER_UP_ON_MERGE)) {
    TryTierUpRandomTower(contexts, *owner, player);
  }
  // Unlike the effects above, this needs both towers to be charging ones, since `t2` is what gives
  // the charge.
  if (Has(contexts, t1, CRONOS_CHARGING) && Has(contexts, t2, CRONOS_CHARGING)) {
    CronosGetCharge(contexts, t1, t2, player);
  }
  SpecialCellsExtension::ApplySpecialCellsMergeEffects(contexts, t1, t2);
}

// Only shows what `ApplyMergeEffects` does and changes no tower or vital power. Its conditions
// have to match those of the effects themselves.
void ApplyVisualMergeEffects(Contexts& contexts, const GameEntity& t1, const GameEntity& t2) {
  if (Bearer(contexts, t1, t2, IDOL_SPAWNER)) {
    ShowAt(contexts, EffectHashes::DruidFxOnUnit, t2);
  }
  if (Bearer(contexts, t1, t2, NUCLEAR)) {
    ShowAt(contexts, EffectHashes::CommandPost, t2);
    // As in `ApplyNuclear`, no monster means no rocket, but the aim on the merged cell is shown
    // all the same. The side comes from `t1`, as there is no `player` here.
    if (const GameEntity* monster = FrontMonster(contexts, t1.isPlayer())) {
      ShowAt(contexts, EffectHashes::CommandPostRocketAttack, *monster);
    }
  }
  // A siege steals nothing, so it shows nothing either.
  if (Bearer(contexts, t1, t2, VP_STEALING) &&
      Rules::Battle(contexts).type != BattleType::CLAN_WAR_SIEGE) {
    ShowAt(contexts,
           t2.isPlayer() ? EffectHashes::CrackOnUnitMergeFromEnemyToPlayer
                         : EffectHashes::CrackOnUnitMergeFromPlayerToEnemy,
           t2);
    contexts.progress.ReplaceBattleUiEffects(PlayerUiEffectTrigger::EXTRACTION_CHANNEL);
  }
}

// For the side that decides: swaps the towers and then tells the other end, which repeats the swap
// through the overload below.
void Castling(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player) {
  Swap(contexts, t1, t2, player);
  NetworkExtension::SendCommand(
      contexts, TowerCastlingData{t1.networkId().value, t2.networkId().value, player});
}

void Castling(Contexts& contexts, const TowerCastlingData& data) {
  GameEntity* t1 = TowerExtension::FindLiveTower(contexts, data.tnid1);
  GameEntity* t2 = TowerExtension::FindLiveTower(contexts, data.tnid2);
  // Either tower may be gone by the time the message is applied. Then nothing moves, since half a
  // swap would put two towers in one cell.
  if (t1 && t2) {
    Swap(contexts, *t1, *t2, data.player);
  }
}

// The joker takes on the target's kind and the target stays as it is. The kind is looked up among
// those of `player`, by the target's library id.
void Joker(Contexts& contexts, GameEntity& joker, const GameEntity& target, bool player) {
  ProgressExtension::TowerChangeType(
      contexts, joker, Side::FindKind(contexts, player, target.tower().lib->id), 0, player);
}

void ApplySupplement(Contexts& contexts, GameEntity& t1, GameEntity& t2) {
  // The rise has no delay. The tier is not capped here as it is in `ArmTierUp`, so the caller must
  // pass a `t2` that can still rise. `t1` is the owner of the change and is therefore destroyed
  // only afterwards.
  ProgressExtension::TowerDelayChangeTier(contexts, &t1, t2, 0, 0, EffectHashes::PowerUpSword,
                                          t2.tier().value + 1);
  ProgressExtension::TowerDestroy(contexts, t1, t1.isPlayer());
}

void ApplyCronosAbsorb(Contexts& contexts, GameEntity& t1, GameEntity& t2, bool player) {
  // The order matters: the charge reads the tier and network id of `t2`, then `t2` is destroyed,
  // and only then does `t1` move to its cell. The cell is read from `t2` after `TowerDestroy`, so
  // that component must outlast the call.
  CronosGetCharge(contexts, t1, t2, player);
  ProgressExtension::TowerDestroy(contexts, t2, t2.isPlayer());
  FieldExtension::ChangeFieldPosition(contexts, &t1, t2.fieldPosition().value, player);
  ProgressExtension::RefreshTowerEffects(contexts, player);
}

void Assasin(Contexts& contexts, const GameEntity& owner, bool player) {
  const bool alone = contexts.game.isSinglePlayer();
  // Friendly means that the target gains a tier instead of losing one. A lone player has no other
  // side, so one of the player's own towers is drawn; in co-op it is one of the partner's.
  const bool friendly = alone || Rules::Battle(contexts).type == BattleType::COOP;
  List<GameEntity*>& targets = GetTowers(contexts, alone ? player : !player);
  // A friendly hit is not wasted on a tower that cannot rise. A hostile one may strike any tower
  // except the owner.
  targets.RemoveAll([&](const GameEntity* tower) {
    return tower == &owner || (friendly && !CanRise(contexts, *tower));
  });
  if (targets.empty()) {
    return;
  }
  GameEntity& target = *Pick(contexts, targets);
  // A hostile hit takes tier 2 to 1, and tier 0 to -1, which stands for destruction below. A
  // friendly one gives at least 1, so it cannot destroy.
  const int tier = target.tier().value + (friendly ? 1 : -1);
  const int hit = friendly ? EffectHashes::BugTierUpEffect : EffectHashes::BugTierDownEffect;
  if (tier < 0) {
    ProgressExtension::TowerDelayDestroy(contexts, &owner, target, kAssassinDelay,
                                         EffectHashes::BugAttackEffect, hit);
  } else {
    ProgressExtension::TowerDelayChangeTier(contexts, &owner, target, kAssassinDelay,
                                            EffectHashes::BugAttackEffect, hit, tier);
  }
}

}  // namespace qx::MergeEffectsExtension
