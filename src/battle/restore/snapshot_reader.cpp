#include <algorithm>

#include "battle/combat/aura_systems.h"
#include "battle/combat/bullet_extension.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_logic.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/skill_systems.h"
#include "battle/combat/status_effects.h"
#include "battle/core/battle_flow.h"
#include "battle/core/battle_progress.h"
#include "battle/core/defender_battle.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/special_cells.h"
#include "battle/core/tower_buffs.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "battle/restore/battle_restore.h"
#include "battle/restore/plain_states.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "engine/math/scalar.h"
#include "engine/serial/msgpack.h"

namespace qx::BattleExtension {
namespace {

constexpr std::string_view kPlace = "Battle snapshot";
constexpr float kMaxPathOffset = 0.1f;
constexpr float kFullSize = 1;

// Every `load` makes its checks before it creates anything.
template <class Record, class Load>
void LoadEach(const List<Ref<Record>>& records, Load load) {
  for (const Ref<Record>& record : records) {
    Guarded(kPlace, [&] { load(*record); });
  }
}

Ref<TowerProgress> Kind(const Contexts& contexts, bool player, int towerLibId) {
  Ref<TowerProgress> kind = Side::FindKind(contexts, player, towerLibId);
  Check(kind != nullptr, "Tower {} is not in the side's deck", towerLibId);
  return kind;
}

void CheckNewNid(const Contexts& contexts, int nid) {
  Check(!Rules::FindByNid(contexts, nid), "Network id {} is taken", nid);
}

void CheckTier(const Contexts& contexts, int tier) {
  Check(tier < Rules::Globals(contexts).maxTier, "There is no tier {}", tier);
}

void LoadCounters(Contexts& contexts, const FieldRestoreData& data, bool player) {
  Side::SetHealth(contexts, player, data.health);
  Side::SetVitalPower(contexts, player, data.vitalPower);
  Side::SetBuildCost(contexts, player, data.buildCost);
  Side::MaxTier(contexts, player) = static_cast<std::int16_t>(data.maxTier);
  Side::SetBossKill(contexts, player, data.bossKill);
  if (data.statistic) {
    player ? contexts.progress.ReplacePlayerStatistic(data.statistic)
           : contexts.progress.ReplaceEnemyStatistic(data.statistic);
  }
}

void LoadGrade(Contexts& contexts, const DecTowerRestoreData& data, bool player) {
  Check(data.grade <= Rules::Globals(contexts).gradeCosts.count(), "There is no grade {}",
        data.grade);
  Rules::KindProgress(contexts, Kind(contexts, player, data.id)->entityID).ReplaceGrade(data.grade);
}

void ShowTowerStates(GameEntity& tower, const TowerRestoreData& data) {
  TowerEffectState shown = data.effectState;
  const auto showCycle = [&](TowerEffectState effect, bool active, int index) {
    tower.ReplaceTowerActive(active, index, 0);
    shown |= active ? effect : TowerEffectState::NONE;
  };
  if (data.wind) {
    showCycle(TowerEffectState::WIND, data.wind->active, 0);
  }
  if (data.typhoon) {
    const int step = std::max(data.typhoon->step, 0);
    showCycle(TowerEffectState::TYPHOON, step > 0, step - 1);
  }
  // A visitor from the stars bursts while its timer runs, as the towers' update shows it.
  if (data.extraTerrestrial) {
    tower.ReplaceTowerActive(data.extraTerrestrial->timer > 0, data.tier, 1);
  }
  tower.ReplaceTowerEffectState(shown);
}

void LoadTower(Contexts& contexts, TowerRestoreData& data, bool player) {
  const Ref<TowerProgress> kind = Kind(contexts, player, data.libId);
  Check(Side::Field(contexts, player)[data.fieldPos] == FieldGrid::kEmpty,
        "The cell of tower {} is taken", data.nid);
  CheckTier(contexts, data.tier);

  GameEntity& tower =
      TowerExtension::PlaceTower(contexts, data.nid, *kind, data.fieldPos, data.tier, player);
  tower.SetRestored(true);
  tower.SetSilence(data.silence);
  tower.SetUnderTierBuff(data.hasTierBuff);
  LoadPlainStates(tower, data);
  ShowTowerStates(tower, data);
}

// The tower that `data` put back; null for a record that was skipped, whose network id may be
// another tower's.
GameEntity* RestoredTower(const Contexts& contexts, const TowerRestoreData& data, bool player) {
  GameEntity* tower = TowerExtension::FindLiveTower(contexts, data.nid);
  const bool ours = tower && tower->isPlayer() == player &&
                    tower->fieldPosition().value == data.fieldPos && tower->isRestored();
  return ours ? tower : nullptr;
}

// No record holds the spot that a spotlight keeps its light on: it is the newest of the path
// objects that the tower has laid, since each new one puts out the one before.
void FindSpot(Contexts& contexts, GameEntity& tower) {
  int spot = kNoId;
  for (const GameEntity& object : contexts.game.GetGroup(GameMatcher::PathObject)) {
    if (object.owner().value == tower.networkId().value) {
      spot = std::max(spot, object.networkId().value);
    }
  }
  tower.ReplaceSpotlight(spot);
}

// Once what they aim at stands: a spotlight's target is a path object.
void AimTowers(Contexts& contexts, const FieldRestoreData& data, bool player) {
  for (const Ref<TowerRestoreData>& record : data.towers) {
    GameEntity* tower = record ? RestoredTower(contexts, *record, player) : nullptr;
    if (!tower) {
      continue;
    }
    const GameEntity* target = Rules::FindByNid(contexts, record->lastTargetNid);
    tower->ReplaceTowerLastTarget(target ? target->id().value : kNoId, record->lastTargetTime);
    tower->ReplaceTargetShotNum(record->targetShotNum);
    tower->ReplaceShotNum(record->shotNum);
    if (TowerExtension::HasEffect(TowerExtension::KindOf(contexts, *tower),
                                  TowerEffectType::SPOTLIGHT)) {
      FindSpot(contexts, *tower);
    }
  }
}

// A monster grows in as it spawns, and a shot as it leaves its tower: what the snapshot puts back
// has long since done so, and stands at `size` at once.
void StandsAsItWas(GameEntity& piece, float size) {
  piece.SetRestored(true);
  piece.ReplaceScale(size);
}

// So that the monsters do not all walk on one line.
Vec2 RandomPathOffset(Contexts& contexts) {
  const float x = RandomExtension::RandomRange(contexts, -1.0f, 1.0f);
  const float y = RandomExtension::RandomRange(contexts, -1.0f, 1.0f);
  return Vec2{x, y}.normalized() * RandomExtension::RandomRange(contexts, 0.0f, kMaxPathOffset);
}

void LoadStatusEffects(GameEntity& monster, MonsterRestoreData& data) {
  LoadPlainStates(monster, data);
  for (const Ref<FactoryDebuffSourceRestoreData>& source : data.factoryDebuffSources) {
    if (source) {
      FactoryDebuffExtension::AddFactoryDebuffSource(monster, source->sourceNID,
                                                     source->armorDecrease, source->slow);
    }
  }
  if (!data.poison.isNull()) {
    PoisonExtension::MarkPoisoned(&monster);
  }
  if (data.sleep && data.sleep->time > 0) {
    SleepStoneExtensions::ApplySleep(monster, data.sleep->time);
  } else if (data.sleep) {
    // A sleep that is over must not show again: nothing would end it.
    monster.ReplaceSleep(data.sleep->time);
  }
  if (data.frost) {
    monster.ReplaceFrost(data.frost->maxEffectsCount, data.frost->effectValues);
  }
  // The record holds the mark of a fire but not the fire, which only the master keeps and burns.
}

void LoadMonster(Contexts& contexts, MonsterRestoreData& data, bool player) {
  const Ref<LibMonster> lib = Rules::Library(contexts).GetMonster(data.libId);
  Check(lib != nullptr, "Monster {} does not exist", data.libId);
  Check(data.logicIndex == -1 || lib->logics.empty() || lib->logics.hasIndex(data.logicIndex),
        "Monster {} has no logic {}", data.libId, data.logicIndex);

  GameEntity& monster =
      MonsterExtension::CreateMonster(contexts, data.nid, lib, data.maxHealth, data.baseHealth,
                                      player, data.respawn, data.distance, data.vitalPower);
  StandsAsItWas(monster, kFullSize);
  monster.ReplaceHealth(data.currentHealth, data.maxHealth, data.baseHealth);
  monster.ReplaceMonsterEffectState(data.effectState);
  monster.SetMove(data.move);
  monster.SetShieldStun(data.shieldStun);
  monster.ReplaceMoveTrigger(data.move && !data.shieldStun && !(data.stun && data.stun->active), 0);
  monster.ReplaceMoveDelta(RandomPathOffset(contexts));
  monster.ReplaceShowVpValue(data.showVpValue);

  MonsterLogicStateComponent& logic = monster.monsterLogicState();
  logic.logicIndex = data.logicIndex;
  logic.logicCycle = data.logicCycle;
  MonsterLogicState::LoadStates(logic.states, data.logicStates);
  MonsterLogic::RestoreLooks(contexts, monster);
  LoadStatusEffects(monster, data);
  // The record keeps no heading: it faces the way that it walks, also while it stands.
  MonsterLogic::TurnToPath(contexts, monster, 1);
}

// The snapshot's positions are the creator's, and the joiner sees the board turned half round.
// In co-op only the fields turn while the paths are mirrored, so no mapping fits a whole flight.
Vec2 BulletPosition(const Contexts& contexts, const GameEntity& bullet,
                    const BulletRestoreData& data, bool isCreator) {
  if (isCreator) {
    return data.position;
  }
  if (Rules::Battle(contexts).type == BattleType::COOP) {
    return Lerp(bullet.startPosition().value, bullet.targetPosition().value, data.moveDistance);
  }
  return contexts.game.boardPoses().value.center * 2 - data.position;
}

constexpr float kSamePlace = 1e-3f;

// No record keeps where a flight began, and a tower that glides to another cell fires from where it
// stands. A flight to a point is straight, so the share of it flown tells where it began when that
// was not the tower's place, which is kept as it is.
void PlaceFlightStart(GameEntity& bullet, float flown) {
  if (bullet.hasTarget() || flown <= 0 || flown >= 1) {
    return;
  }
  const Vec2 to = bullet.targetPosition().value;
  const Vec2 from = bullet.startPosition().value;
  if (Distance(Lerp(from, to, flown), bullet.position().value) > kSamePlace) {
    bullet.ReplaceStartPosition(to + (bullet.position().value - to) / (1 - flown));
  }
}

void LoadBullet(Contexts& contexts, const BulletRestoreData& data, bool isCreator) {
  // A rebound comes back as a shot of the tower whose shot it carries on: only the master resolves
  // hits, and a client's bullet only flies to its target and ends there.
  GameEntity* tower = TowerExtension::FindLiveTower(contexts, data.fromNid);
  if (!tower) {
    return;
  }
  CheckNewNid(contexts, data.nid);
  const bool reversed = BulletExtension::CrossesOver(contexts, *tower, data.special);
  GameEntity& bullet = BulletExtension::CreateBullet(
      contexts, data.nid, *tower, MonsterExtension::FindMonster(contexts, data.toNid),
      data.pathDistance, data.delay, data.crit, data.special, data.pathObjectTtl, reversed);
  // One still waiting at its tower has not grown yet, and a large one does not shrink.
  const float startScale = bullet.scale().value;
  StandsAsItWas(bullet, data.delay < 0 ? std::max(startScale, kFullSize) : startScale);
  bullet.ReplacePosition(BulletPosition(contexts, bullet, data, isCreator));
  bullet.ReplaceShotNum(data.shotNum);
  bullet.ReplaceTargetShotNum(data.targetShotNum);
  bullet.ReplaceAttackDistance(data.attackDistance);
  bullet.ReplaceKillChanceUp(data.killChanceUp);
  bullet.ReplaceMoveDistance(data.moveDistance);
  bullet.ReplaceChainAttackPercent(data.chainAttackPercent);
  PlaceFlightStart(bullet, data.moveDistance);
}

// A factory lays its objects on the other side's path.
Ref<TowerProgress> MakerKind(const Contexts& contexts, const PathObjectRestoreData& data,
                             bool player) {
  const GameEntity* owner = TowerExtension::FindLiveTower(contexts, data.ownerNid);
  const bool side = owner ? owner->isPlayer() : player;
  for (const bool deck : {side, !side}) {
    if (Ref<TowerProgress> kind = Side::FindKind(contexts, deck, data.libId)) {
      return kind;
    }
  }
  Fail("Tower {} is in neither deck", data.libId);
}

void LoadPathObject(Contexts& contexts, const PathObjectRestoreData& data, bool player) {
  const Ref<LibPathObject> lib = Rules::Library(contexts).GetPathObject(data.pathObjectId);
  Check(lib != nullptr, "Path object {} does not exist", data.pathObjectId);
  const Ref<TowerProgress> kind = MakerKind(contexts, data, player);
  CheckNewNid(contexts, data.nid);
  CheckTier(contexts, data.tier);

  GameEntity& object = contexts.game.CreateEntity();
  object.AddNetworkId(data.nid);
  object.AddPathObject(lib, kind->libTower, kind->entityID);
  object.AddPathObjectActivators(data.activators, {});
  object.AddPathObjectTtl(data.ttl);
  object.AddPathObjectDotDelay(data.dotDelay);
  object.AddOwner(data.ownerNid);
  object.AddTier(data.tier);
  object.SetCrit(data.crit);
  object.SetSpecial(data.special);
  Side::Assign(object, player);
  object.AddPathDistance(data.pathDistance);
  // Where it was laid, or, for one that moves, where its last step took it, which stops at the
  // path's end.
  const PathEnd end = lib->moveSpeed != 0 ? PathEnd::Stop : PathEnd::Loop;
  object.AddPosition(Side::PathPoint(contexts, player, data.pathDistance, end));
  object.AddScale(1);
  object.AddRotation(0);
  object.SetVisible(true);
  PathObjectExtension::RestoreWormSlows(contexts, object);
}

void LoadSpecialCell(Contexts& contexts, SpecialCellRestoreData& data, bool player) {
  GameEntity* cell = SpecialCellsExtension::CreateCellBase(contexts, data.nid, data.libId, player,
                                                           data.fieldPosition);
  Check(cell != nullptr, "Special cell {} does not exist", data.libId);
  cell->SetRestored(true);
  cell->specialCell().inactiveTimer = data.inactiveTimer;
  LoadPlainStates(*cell, data);
}

// An infecting tower may stand on the other side.
void InfectMonsters(Contexts& contexts, const FieldRestoreData& data, bool player) {
  for (const Ref<MonsterRestoreData>& record : data.monsters) {
    GameEntity* monster =
        record && record->infect ? MonsterExtension::FindMonster(contexts, record->nid) : nullptr;
    if (monster && monster->isPlayer() == player) {
      InfectExtension::ApplyInfect(
          monster, TowerExtension::FindLiveTower(contexts, record->infect->towerId));
    }
  }
}

// What the side's towers did that reaches across: a factory's shots and objects are listed on the
// other side from their tower, so they wait until both sides' towers and monsters stand.
void LoadWhatCrosses(Contexts& contexts, const FieldRestoreData& data, bool player,
                     bool isCreator) {
  InfectMonsters(contexts, data, player);
  FieldRestorePathObjectsLoad(contexts, data, player);
  AimTowers(contexts, data, player);
  FieldRestoreBulletsLoad(contexts, data, isCreator);
}

void LoadFields(Contexts& contexts, const BattleRestoreData& data, bool isCreator) {
  std::vector<std::pair<const FieldRestoreData*, bool>> sides;
  for (const bool creators : {false, true}) {
    if (const Ref<FieldRestoreData>& field = creators ? data.player : data.enemy) {
      sides.emplace_back(field.get(), NetworkExtension::LocalSide(creators, isCreator));
    }
  }
  for (const auto& [field, player] : sides) {
    FieldRestoreLoad(contexts, *field, player);
  }
  for (const auto& [field, player] : sides) {
    LoadWhatCrosses(contexts, *field, player, isCreator);
  }
}

// What the master's systems worked out after its last step and a client's would only after its
// first: the auras' sources and marks, and the flow and storm percents.
void SetWhatTheSystemsWorkOut(Contexts& contexts) {
  for (GameEntity& monster : contexts.game.GetGroup(GameMatcher::Monster)) {
    MonsterLogic::RestoreAuraSources(monster);
  }
  AuraAntiCritSystem(contexts).SpreadAll(/*onlyShown=*/true);
  AuraInstakillImmunitySystem(contexts).SpreadAll(/*onlyShown=*/true);
  AuraSpeedupSystem(contexts).SpreadAll(/*onlyShown=*/true);
  SkillExtension::SetPathPercents(contexts);
  AttackSpeedDownSystem(contexts).Warp();
}

}  // namespace

void FieldRestoreLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  LoadCounters(contexts, data, player);
  FieldRestoreDeckLoad(contexts, data, player);
  FieldRestoreTowersLoad(contexts, data, player);
  FieldRestoreMonstersLoad(contexts, data, player);
  FieldRestoreSpecialCellsLoad(contexts, data, player);
}

void FieldRestoreDeckLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  if (data.dec) {
    LoadEach(data.dec->towers,
             [&](const DecTowerRestoreData& grade) { LoadGrade(contexts, grade, player); });
  }
}

void FieldRestoreTowersLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  LoadEach(data.towers, [&](TowerRestoreData& tower) { LoadTower(contexts, tower, player); });
  // The snapshot holds each tower's tier buff as the master has it. Worked out again here, a buff
  // that the master grants only at its next refresh (beside a hyper brain whose raise is armed)
  // would raise the tower on this peer alone.
  ProgressExtension::RefreshTowerBuffs(contexts, player);
}

void FieldRestoreMonstersLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  LoadEach(data.monsters,
           [&](MonsterRestoreData& monster) { LoadMonster(contexts, monster, player); });
}

void FieldRestoreBulletsLoad(Contexts& contexts, const FieldRestoreData& data, bool isCreator) {
  LoadEach(data.bullets,
           [&](const BulletRestoreData& bullet) { LoadBullet(contexts, bullet, isCreator); });
}

void FieldRestorePathObjectsLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  LoadEach(data.pathObjects,
           [&](const PathObjectRestoreData& object) { LoadPathObject(contexts, object, player); });
}

void FieldRestoreSpecialCellsLoad(Contexts& contexts, const FieldRestoreData& data, bool player) {
  LoadEach(data.specialCells,
           [&](SpecialCellRestoreData& cell) { LoadSpecialCell(contexts, cell, player); });
}

Ref<BattleRestoreData> BattleRestoreRead(std::span<const std::uint8_t> bytes) {
  return MsgPack::Read<BattleRestoreData>(bytes, {.skipBadEntriesAs = kPlace});
}

void BattleRestoreLoad(Contexts& contexts, const Ref<BattleRestoreData>& data, bool isCreator) {
  if (!data) {
    return;
  }
  ProgressContext& progress = contexts.progress;
  BattleClock::SetTo(contexts, data->battleTime);
  LoadFields(contexts, *data, isCreator);
  SetWhatTheSystemsWorkOut(contexts);
  Guarded(kPlace, [&] { ProgressExtension::ApplyWaveData(contexts, *data->waveData); });
  Guarded(kPlace, [&] {
    progress.ReplaceBattleWaveMul(data->waveMulData->bossMul, data->waveMulData->miniBossMul);
  });
  progress.ReplaceBattleWaitMonsters(data->waitMonsters);
  progress.ReplaceNextBoss(data->nextBoss, false);
  DefenderBattleExtension::RestoreDefender(contexts, progress.battleWave().waveIndex);
}

}  // namespace qx::BattleExtension
