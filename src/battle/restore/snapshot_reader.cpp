#include "battle/combat/aura_systems.h"
#include "battle/combat/bullet_extension.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/monster_logic.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/skill_systems.h"
#include "battle/combat/status_effects.h"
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
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "engine/math/scalar.h"
#include "engine/serial/msgpack.h"

namespace qx::BattleExtension {
namespace {

constexpr std::string_view kPlace = "Battle snapshot";
constexpr float kMaxPathOffset = 0.1f;

// Lays one side of the snapshot over the local or the enemy's side.
class FieldLoader {
 public:
  FieldLoader(Contexts& contexts, const FieldRestoreData& data, bool player, bool isCreator)
      : _contexts(contexts), _data(data), _player(player), _isCreator(isCreator) {}

  void LoadCounters() {
    Side::SetHealth(_contexts, _player, _data.health);
    Side::SetVitalPower(_contexts, _player, _data.vitalPower);
    Side::SetBuildCost(_contexts, _player, _data.buildCost);
    Side::MaxTier(_contexts, _player) = static_cast<std::int16_t>(_data.maxTier);
    Side::SetBossKill(_contexts, _player, _data.bossKill);
    if (_data.statistic) {
      _player ? _contexts.progress.ReplacePlayerStatistic(_data.statistic)
              : _contexts.progress.ReplaceEnemyStatistic(_data.statistic);
    }
  }

  void LoadDeck() {
    if (_data.dec) {
      LoadEach(_data.dec->towers, &FieldLoader::LoadGrade);
    }
  }

  void LoadTowers() {
    LoadEach(_data.towers, &FieldLoader::LoadTower);
    ProgressExtension::RefreshTowerEffects(_contexts, _player);
  }

  void LoadMonsters() { LoadEach(_data.monsters, &FieldLoader::LoadMonster); }

  // A spotlight's is a path object.
  void LoadLastTargets() {
    for (const auto& [tower, data] : _towers) {
      const GameEntity* target = Rules::FindByNid(_contexts, data->lastTargetNid);
      tower->ReplaceTowerLastTarget(target ? target->id().value : kNoId, data->lastTargetTime);
      tower->ReplaceTargetShotNum(data->targetShotNum);
      tower->ReplaceShotNum(data->shotNum);
    }
  }

  void LoadBullets() { LoadEach(_data.bullets, &FieldLoader::LoadBullet); }
  void LoadPathObjects() { LoadEach(_data.pathObjects, &FieldLoader::LoadPathObject); }
  void LoadSpecialCells() { LoadEach(_data.specialCells, &FieldLoader::LoadSpecialCell); }

 private:
  // Every `load` makes its checks before it creates anything.
  template <class Record>
  void LoadEach(const List<Ref<Record>>& records, void (FieldLoader::*load)(Record&)) {
    for (const Ref<Record>& record : records) {
      Guarded(kPlace, [&] { (this->*load)(*record); });
    }
  }

  Ref<TowerProgress> Kind(int towerLibId) const {
    Ref<TowerProgress> kind = Side::FindKind(_contexts, _player, towerLibId);
    Check(kind != nullptr, "Tower {} is not in the side's deck", towerLibId);
    return kind;
  }

  void CheckNewNid(int nid) const {
    Check(!Rules::FindByNid(_contexts, nid), "Network id {} is taken", nid);
  }

  void CheckTier(int tier) const {
    Check(tier < Rules::Globals(_contexts).maxTier, "There is no tier {}", tier);
  }

  void LoadGrade(DecTowerRestoreData& data) {
    Check(data.grade <= Rules::Globals(_contexts).gradeCosts.count(), "There is no grade {}",
          data.grade);
    Rules::KindProgress(_contexts, Kind(data.id)->entityID).ReplaceGrade(data.grade);
  }

  void LoadTower(TowerRestoreData& data) {
    const Ref<TowerProgress> kind = Kind(data.libId);
    Check(Side::Field(_contexts, _player)[data.fieldPos] == FieldGrid::kEmpty,
          "The cell of tower {} is taken", data.nid);
    CheckTier(data.tier);

    GameEntity& tower =
        TowerExtension::PlaceTower(_contexts, data.nid, *kind, data.fieldPos, data.tier, _player);
    tower.SetSilence(data.silence);
    tower.SetUnderTierBuff(data.hasTierBuff);
    LoadPlainStates(tower, data);
    ShowTowerStates(tower, data);
    _towers.emplace_back(&tower, &data);
  }

  static void ShowTowerStates(GameEntity& tower, const TowerRestoreData& data) {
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
    tower.ReplaceTowerEffectState(shown);
  }

  void LoadMonster(MonsterRestoreData& data) {
    const Ref<LibMonster> lib = Rules::Library(_contexts).GetMonster(data.libId);
    Check(lib != nullptr, "Monster {} does not exist", data.libId);
    Check(data.logicIndex == -1 || lib->logics.empty() || lib->logics.hasIndex(data.logicIndex),
          "Monster {} has no logic {}", data.libId, data.logicIndex);

    GameEntity& monster =
        MonsterExtension::CreateMonster(_contexts, data.nid, lib, data.maxHealth, data.baseHealth,
                                        _player, data.respawn, data.distance, data.vitalPower);
    monster.ReplaceHealth(data.currentHealth, data.maxHealth, data.baseHealth);
    monster.ReplaceMonsterEffectState(data.effectState);
    monster.SetMove(data.move);
    monster.SetShieldStun(data.shieldStun);
    monster.ReplaceMoveTrigger(data.move && !data.shieldStun && !(data.stun && data.stun->active),
                               0);
    monster.ReplaceMoveDelta(RandomPathOffset());
    monster.ReplaceShowVpValue(data.showVpValue);

    MonsterLogicStateComponent& logic = monster.monsterLogicState();
    logic.logicIndex = data.logicIndex;
    logic.logicCycle = data.logicCycle;
    MonsterLogicState::LoadStates(logic.states, data.logicStates);
    LoadStatusEffects(monster, data);
  }

  // So that the monsters do not all walk on one line.
  Vec2 RandomPathOffset() {
    const float x = RandomExtension::RandomRange(_contexts, -1.0f, 1.0f);
    const float y = RandomExtension::RandomRange(_contexts, -1.0f, 1.0f);
    return Vec2{x, y}.normalized() * RandomExtension::RandomRange(_contexts, 0.0f, kMaxPathOffset);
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
    if (data.infect) {
      InfectExtension::ApplyInfect(&monster,
                                   TowerExtension::FindLiveTower(_contexts, data.infect->towerId));
    }
  }

  void LoadBullet(BulletRestoreData& data) {
    // A rebound, whose owner is a bullet, is dropped like a shot whose tower is gone.
    GameEntity* tower = TowerExtension::FindLiveTower(_contexts, data.fromNid);
    if (!tower) {
      return;
    }
    CheckNewNid(data.nid);
    const bool reversed = BulletExtension::CrossesOver(_contexts, *tower, data.special);
    GameEntity& bullet = BulletExtension::CreateBullet(
        _contexts, data.nid, *tower, MonsterExtension::FindMonster(_contexts, data.toNid),
        data.pathDistance, data.delay, data.crit, data.special, data.pathObjectTtl, reversed);
    bullet.ReplacePosition(BulletPosition(bullet, data));
    bullet.ReplaceShotNum(data.shotNum);
    bullet.ReplaceTargetShotNum(data.targetShotNum);
    bullet.ReplaceAttackDistance(data.attackDistance);
    bullet.ReplaceKillChanceUp(data.killChanceUp);
    bullet.ReplaceMoveDistance(data.moveDistance);
    bullet.ReplaceChainAttackPercent(data.chainAttackPercent);
  }

  // The snapshot's positions are the creator's, and the joiner sees the board turned half round.
  // In co-op only the fields turn while the paths are mirrored, so no mapping fits a whole flight.
  Vec2 BulletPosition(const GameEntity& bullet, const BulletRestoreData& data) const {
    if (_isCreator) {
      return data.position;
    }
    if (Rules::Battle(_contexts).type == BattleType::COOP) {
      return Lerp(bullet.startPosition().value, bullet.targetPosition().value, data.moveDistance);
    }
    return _contexts.game.boardPoses().value.center * 2 - data.position;
  }

  void LoadPathObject(PathObjectRestoreData& data) {
    const Ref<LibPathObject> lib = Rules::Library(_contexts).GetPathObject(data.pathObjectId);
    Check(lib != nullptr, "Path object {} does not exist", data.pathObjectId);
    const Ref<TowerProgress> kind = MakerKind(data);
    CheckNewNid(data.nid);
    CheckTier(data.tier);

    GameEntity& object = _contexts.game.CreateEntity();
    object.AddNetworkId(data.nid);
    object.AddPathObject(lib, kind->libTower, kind->entityID);
    object.AddPathObjectActivators(data.activators, {});
    object.AddPathObjectTtl(data.ttl);
    object.AddPathObjectDotDelay(data.dotDelay);
    object.AddOwner(data.ownerNid);
    object.AddTier(data.tier);
    object.SetCrit(data.crit);
    object.SetSpecial(data.special);
    Side::Assign(object, _player);
    object.AddPathDistance(data.pathDistance);
    object.AddPosition(Side::PathPoint(_contexts, _player, data.pathDistance, PathEnd::Loop));
    object.AddScale(1);
    object.AddRotation(0);
    object.SetVisible(true);
    PathObjectExtension::RestoreWormSlows(_contexts, object);
  }

  // A factory lays its objects on the other side's path.
  Ref<TowerProgress> MakerKind(const PathObjectRestoreData& data) const {
    const GameEntity* owner = TowerExtension::FindLiveTower(_contexts, data.ownerNid);
    const bool side = owner ? owner->isPlayer() : _player;
    for (const bool player : {side, !side}) {
      if (Ref<TowerProgress> kind = Side::FindKind(_contexts, player, data.libId)) {
        return kind;
      }
    }
    Fail("Tower {} is in neither deck", data.libId);
  }

  void LoadSpecialCell(SpecialCellRestoreData& data) {
    GameEntity* cell = SpecialCellsExtension::CreateCellBase(_contexts, data.nid, data.libId,
                                                             _player, data.fieldPosition);
    Check(cell != nullptr, "Special cell {} does not exist", data.libId);
    cell->specialCell().inactiveTimer = data.inactiveTimer;
    LoadPlainStates(*cell, data);
  }

  Contexts& _contexts;
  const FieldRestoreData& _data;
  bool _player;
  bool _isCreator;
  std::vector<std::pair<GameEntity*, const TowerRestoreData*>> _towers;
};

// Step by step for both sides, because shots, targets and infections cross from one to the other.
void LoadFields(Contexts& contexts, const BattleRestoreData& data, bool isCreator) {
  std::vector<FieldLoader> loaders;
  for (const bool side : {false, true}) {
    if (const Ref<FieldRestoreData>& field = side ? data.player : data.enemy) {
      loaders.emplace_back(contexts, *field, NetworkExtension::LocalSide(side, isCreator),
                           isCreator);
    }
  }
  for (const auto step :
       {&FieldLoader::LoadCounters, &FieldLoader::LoadDeck, &FieldLoader::LoadTowers,
        &FieldLoader::LoadMonsters, &FieldLoader::LoadPathObjects, &FieldLoader::LoadLastTargets,
        &FieldLoader::LoadBullets, &FieldLoader::LoadSpecialCells}) {
    for (FieldLoader& loader : loaders) {
      (loader.*step)();
    }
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
}

}  // namespace

Ref<BattleRestoreData> BattleRestoreRead(std::span<const std::uint8_t> bytes) {
  return MsgPack::Read<BattleRestoreData>(bytes, {.skipBadEntriesAs = kPlace});
}

void BattleRestoreLoad(Contexts& contexts, const Ref<BattleRestoreData>& data, bool isCreator) {
  if (!data) {
    return;
  }
  ProgressContext& progress = contexts.progress;
  progress.ReplaceBattleTime(data->battleTime);
  progress.ReplaceSyncTime(data->battleTime, 0);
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
