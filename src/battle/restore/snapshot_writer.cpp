/*
 * Copies the live pieces and counters of a battle into plain records, and wraps them in the
 * packets that a rejoining client receives. BattleRestoreSave gathers the sides through
 * FieldRestoreSave, where SaveEach walks one entity group for each kind of piece and hands the
 * held ones to that kind's save function. Links to a target or an infecting tower go out as
 * network ids, since an entity's own id means nothing on another peer. Saving only reads the
 * contexts; RejoinPackets alone takes them mutable, because it restarts the deaths under way
 * before the snapshot is taken.
 */
#include "battle/combat/monster_extension.h"
#include "battle/core/battle_progress.h"
#include "battle/core/defenders.h"
#include "battle/core/side.h"
#include "battle/core/towers.h"
#include "battle/restore/battle_restore.h"
#include "battle/restore/plain_states.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_special_cell.h"
#include "data/battle/lib_tower.h"
#include "data/player/player_info.h"
#include "data/wire/monster_events.h"
#include "data/wire/mp_serializer.h"

namespace qx::BattleExtension {
namespace {

// A monster stays on its path while it dies, and so in the snapshot.
bool IsHeld(const GameEntity* entity) {
  // Null and destroyed entities fail first, so the result of a lookup can be passed straight in.
  // With a death component a tower gives false and a monster true, until the monster is marked
  // destroyed as well.
  return entity && !entity->isDestroyed() && (entity->hasMonster() || !entity->hasDeath());
}

// `kNoId` for an entity that the snapshot does not hold. A dying monster is held, and so stays
// its towers' last target until it is gone.
int NidOf(const Contexts& contexts, int id) {
  // For example, a target with entity id 57 and network id 12 is written as 12; the loader looks
  // up 12 and stores whatever entity id the monster has there.
  const GameEntity* entity = Rules::FindById(contexts, id);
  // The network id is read without asking whether there is one, so `id` must name a kind of entity
  // that carries it.
  return IsHeld(entity) ? entity->networkId().value : kNoId;
}

// The records that `save` gives for the side's entities of one kind. A dying tower, cell, bullet or
// path object is left out, as its end is all that it still shows.
template <class Record>
List<Ref<Record>> SaveEach(const Contexts& contexts, ComponentId<GameEntity> kind, bool player,
                           Ref<Record> (*save)(const Contexts&, const GameEntity&)) {
  // A side without such pieces gives an empty list, not a null one.
  auto records = List<Ref<Record>>::Empty();
  for (const GameEntity& entity :
       contexts.game.GetGroup(GameMatcher::AllOf(kind, Side::Flag(player)))) {
    // Being held is tested before `save` runs, so the save functions need not test it again. A
    // `save` may still return null to leave its piece out, as SaveBullet does.
    if (Ref<Record> record = IsHeld(&entity) ? save(contexts, entity) : nullptr) {
      records.push_back(std::move(record));
    }
  }
  return records;
}

// The last target is kept as an entity id and so goes through NidOf. When that target is no longer
// held, kNoId is written while the time of the last aim stays.
Ref<TowerRestoreData> SaveTower(const Contexts& contexts, const GameEntity& tower) {
  TowerRestoreData data{.nid = tower.networkId().value,
                        .libId = tower.tower().lib->id,
                        .fieldPos = tower.fieldPosition().value,
                        .tier = tower.tier().value,
                        .effectState = tower.towerEffectState().value,
                        .silence = tower.isSilence(),
                        .lastTargetNid = NidOf(contexts, tower.towerLastTarget().tid),
                        .lastTargetTime = tower.towerLastTarget().time,
                        .shotNum = tower.shotNum().value,
                        .targetShotNum = tower.targetShotNum().value,
                        .hasTierBuff = tower.isUnderTierBuff()};
  // Fills the nested records in place, so it must run before `data` is moved out. A component that
  // the tower lacks leaves its record null, and the loader then replaces nothing.
  SavePlainStates(tower, data);
  return Share(std::move(data));
}

// Beyond the plain states, these effects are written by hand, as their records do not simply
// mirror a component or need an id translated.
void SaveStatusEffects(const Contexts& contexts, const GameEntity& monster,
                       MonsterRestoreData& data) {
  SavePlainStates(monster, data);
  if (monster.hasPoison()) {
    // The empty list is the whole message: the loader asks only whether it is null, and marks the
    // monster as poisoned if it is not. Leaving it null would lose the mark.
    data.poison = List<Ref<MonsterPoisonRestoreData>>::Empty();
  }
  if (monster.hasSleep()) {
    data.sleep = Share(MonsterSleepRestoreData{monster.sleep().timer});
  }
  if (monster.hasFrost()) {
    // The record takes the values first and the maximum second, the reverse of the order in which
    // the loader passes them to ReplaceFrost.
    data.frost = Share(
        MonsterFrostRestoreData{monster.frost().effectValues, monster.frost().effectMaxCount});
  }
  // An infection whose tower is dying or gone is not recorded, as NidOf gives kNoId for it, and
  // the monster comes back without it.
  const int infecter = monster.hasInfect() ? NidOf(contexts, monster.infect().towerId) : kNoId;
  if (infecter != kNoId) {
    data.infect = Share(MonsterInfectRestoreData{infecter});
  }
  data.factoryDebuffSources = List<Ref<FactoryDebuffSourceRestoreData>>::Empty();
  if (monster.hasFactoryDebuffSources()) {
    // The sources already name their towers by network id, so they need no translation.
    for (const auto& [nid, armorDecrease, slow] : monster.factoryDebuffSources().sources) {
      data.factoryDebuffSources.push_back(
          Share(FactoryDebuffSourceRestoreData{nid, armorDecrease, slow}));
    }
  }
}

Ref<MonsterRestoreData> SaveMonster(const Contexts& contexts, const GameEntity& monster) {
  const MonsterLogicStateComponent& logic = monster.monsterLogicState();
  // Heading, size and sideways offset are not recorded: the loader turns the monster along its
  // path, sets it to full size and draws a new random offset. The vital power display is an
  // optional component, and its absence is written as false.
  MonsterRestoreData data{.nid = monster.networkId().value,
                          .libId = monster.monster().lib->id,
                          .currentHealth = monster.health().current,
                          .maxHealth = monster.health().max,
                          .distance = monster.pathDistance().value,
                          .respawn = monster.isRespawn(),
                          .logicIndex = logic.logicIndex,
                          .logicStates = MonsterLogicState::SaveStates(logic.states),
                          .vitalPower = monster.vitalPower().value,
                          .effectState = monster.monsterEffectState().value,
                          .move = monster.isMove(),
                          .logicCycle = logic.logicCycle,
                          .baseHealth = monster.health().baseh,
                          .shieldStun = monster.isShieldStun(),
                          .showVpValue = monster.hasShowVpValue() && monster.showVpValue().show};
  SaveStatusEffects(contexts, monster, data);
  return Share(std::move(data));
}

Ref<BulletRestoreData> SaveBullet(const Contexts& contexts, const GameEntity& bullet) {
  const int toNid = bullet.hasTarget() ? NidOf(contexts, bullet.target().value) : kNoId;
  // A shot whose monster is no longer held is dropped. Written with kNoId, it would look the same
  // as a shot at a point, which has no target and is kept.
  if (bullet.hasTarget() && toNid == kNoId) {
    return nullptr;
  }
  // The position is as this peer sees the board. Outside co-op the joiner mirrors it through the
  // centre: with the centre at (3, 2), a bullet at (4, 5) comes back at (2, -1). `moveDistance` is
  // the share of the flight done, from which the loader works out a co-op position and, for a
  // flight to a point, its start.
  return Share(BulletRestoreData{.nid = bullet.networkId().value,
                                 .position = bullet.position().value,
                                 .fromNid = TowerExtension::FiringTowerNid(bullet),
                                 .toNid = toNid,
                                 .shotNum = bullet.shotNum().value,
                                 .targetShotNum = bullet.targetShotNum().value,
                                 .attackDistance = bullet.attackDistance().value,
                                 .delay = bullet.delay().value,
                                 .crit = bullet.isCrit(),
                                 .special = bullet.isSpecial(),
                                 .killChanceUp = bullet.killChanceUp().chance,
                                 .pathObjectTtl = bullet.pathObjectTtl().value,
                                 .pathDistance = bullet.pathDistance().value,
                                 .moveDistance = bullet.moveDistance().value,
                                 .chainAttackPercent = bullet.chainAttackPercent().value});
}

Ref<PathObjectRestoreData> SavePathObject(const Contexts&, const GameEntity& object) {
  // The owner's id is written even when that tower is gone; the loader then looks for the kind in
  // the decks, starting with the object's side. It places the object by `pathDistance`, not by
  // `position`. Only the present activators are recorded, and RejoinPackets names the released
  // ones.
  return Share(PathObjectRestoreData{.nid = object.networkId().value,
                                     .position = object.position().value,
                                     .ttl = object.pathObjectTtl().value,
                                     .crit = object.isCrit(),
                                     .tier = object.tier().value,
                                     .libId = object.pathObject().libTower->id,
                                     .special = object.isSpecial(),
                                     .activators = object.pathObjectActivators().value.items(),
                                     .pathDistance = object.pathDistance().value,
                                     .dotDelay = object.pathObjectDotDelay().value,
                                     .pathObjectId = object.pathObject().lib->id,
                                     .ownerNid = object.owner().value});
}

Ref<SpecialCellRestoreData> SaveSpecialCell(const Contexts&, const GameEntity& cell) {
  SpecialCellRestoreData data{.nid = cell.networkId().value,
                              .libId = cell.specialCell().lib->id,
                              .fieldPosition = cell.fieldPosition().value,
                              .inactiveTimer = cell.specialCell().inactiveTimer};
  SavePlainStates(cell, data);
  return Share(std::move(data));
}

}  // namespace

Ref<DecRestoreData> FieldRestoreDecSave(const Contexts& contexts, bool player) {
  auto deck = MakeRef<DecRestoreData>();
  for (const Ref<TowerProgress>& kind : Side::Deck(contexts, player)) {
    // The grade sits on the kind's progress entity, whose id is local, so the record is keyed by
    // the tower's library id, by which the loader finds the kind again.
    const std::uint16_t grade = Rules::KindProgress(contexts, kind->entityID).grade().value;
    deck->towers.push_back(Share(DecTowerRestoreData{kind->libTower->id, grade}));
  }
  return deck;
}

List<Ref<TowerRestoreData>> FieldRestoreTowersSave(const Contexts& contexts, bool player) {
  return SaveEach(contexts, GameMatcher::Tower, player, SaveTower);
}

List<Ref<MonsterRestoreData>> FieldRestoreMonstersSave(const Contexts& contexts, bool player) {
  return SaveEach(contexts, GameMatcher::Monster, player, SaveMonster);
}

List<Ref<BulletRestoreData>> FieldRestoreBulletsSave(const Contexts& contexts, bool player) {
  return SaveEach(contexts, GameMatcher::Bullet, player, SaveBullet);
}

// Objects are chosen by their own side flag, not by their owner's, so a factory's objects appear
// under the side whose path they lie on.
List<Ref<PathObjectRestoreData>> FieldRestorePathObjectsSave(const Contexts& contexts,
                                                             bool player) {
  return SaveEach(contexts, GameMatcher::PathObject, player, SavePathObject);
}

List<Ref<SpecialCellRestoreData>> FieldRestoreSpecialCellsSave(const Contexts& contexts,
                                                               bool player) {
  return SaveEach(contexts, GameMatcher::SpecialCell, player, SaveSpecialCell);
}

Ref<FieldRestoreData> FieldRestoreSave(const Contexts& contexts, bool player) {
  // `maxTier` travels unsigned and the loader casts it back to a signed 16-bit value, so -1 would
  // go out as 65535 and return as -1.
  return Share(
      FieldRestoreData{.dec = FieldRestoreDecSave(contexts, player),
                       .towers = FieldRestoreTowersSave(contexts, player),
                       .monsters = FieldRestoreMonstersSave(contexts, player),
                       .bullets = FieldRestoreBulletsSave(contexts, player),
                       .health = Side::Health(contexts, player),
                       .vitalPower = Side::VitalPower(contexts, player),
                       .buildCost = Side::BuildCost(contexts, player),
                       .pathObjects = FieldRestorePathObjectsSave(contexts, player),
                       .info = Side::Info(contexts, player).SaveData(),
                       .maxTier = static_cast<std::uint16_t>(Side::MaxTier(contexts, player)),
                       .bossKill = Side::BossKill(contexts, player),
                       .statistic = Share(Side::Statistic(contexts, player)),
                       .specialCells = FieldRestoreSpecialCellsSave(contexts, player)});
}

// A mode that is not running leaves its record null, which keeps it apart from a running one whose
// timer or kill counts are 0.
Ref<BattleModesRestoreData> ModesRestoreDataSave(const GameContext& game) {
  auto modes = MakeRef<BattleModesRestoreData>();
  if (game.hasRandomTowerMode()) {
    modes->RandomTowerMode = Share(RandomTowerModeRestoreData{game.randomTowerMode().timer});
  }
  if (game.hasTierForKillMode()) {
    const TierForKillModeComponent& mode = game.tierForKillMode();
    modes->TierForKillMode =
        Share(TierForKillModeRestoreData{mode.killsSpentPlayer, mode.killsSpentEnemy});
  }
  return modes;
}

Ref<BattleRestoreData> BattleRestoreSave(const Contexts& contexts) {
  const ProgressContext& progress = contexts.progress;
  const BattleWaveMulComponent& mul = progress.battleWaveMul();
  // A single-player battle has a null `enemy`, which the loader skips. The wave, multiplier and
  // boss components are read unasked, so the battle must have set them up before this is called.
  return Share(BattleRestoreData{
      .battleTime = progress.battleTime().value,
      .player = FieldRestoreSave(contexts, true),
      .enemy = contexts.game.isSinglePlayer() ? nullptr : FieldRestoreSave(contexts, false),
      .waitMonsters = progress.battleWaitMonsters().value,
      .nextBoss = progress.nextBoss().value,
      .waveData = Share(ProgressExtension::ToWaveData(progress.battleWave())),
      .waveMulData = Share(BattleWaveMulData{mul.bossMul, mul.miniBossMul}),
      .modesData = ModesRestoreDataSave(contexts.game),
      .siegeData = GetSiegeBattleData(contexts)});
}

List<Ref<PacketData>> RejoinPackets(Contexts& contexts) {
  List<int> dying;
  for (const bool player : kSides) {
    for (GameEntity& monster :
         contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, Side::Flag(player)))) {
      if (monster.hasDeath() && !monster.isDestroyed()) {
        // Restarting comes before the snapshot, so that the snapshot and the death packets
        // describe the same moment. The ids are only collected here, because the client can apply
        // a death only to a monster that the snapshot has already given it.
        MonsterExtension::MonsterDeath(contexts, monster);
        dying.push_back(monster.networkId().value);
      }
    }
  }
  List<Ref<PacketData>> packets{MPSerializer::ToPacket(*BattleRestoreSave(contexts))};
  for (const int nid : dying) {
    packets.push_back(MPSerializer::ToPacket(MonsterDeathData{nid}));
  }
  // Sources go out before the marks, and both after the snapshot, since each packet refers to its
  // monster by network id.
  for (const GameEntity& monster : contexts.game.GetGroup(
           GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::AuraSpeedupSource))) {
    if (!monster.isDestroyed() && monster.hasNetworkId()) {
      const AuraSpeedupSourceComponent& source = monster.auraSpeedupSource();
      packets.push_back(MPSerializer::ToPacket(
          MonsterSpeedupSourceData{monster.networkId().value, source.radius, source.multiplier}));
    }
  }
  for (const GameEntity& monster :
       contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Monster, GameMatcher::AuraSpeedup))) {
    if (!monster.isDestroyed() && monster.hasNetworkId()) {
      packets.push_back(MPSerializer::ToPacket(
          MonsterSpeedupData{monster.networkId().value, monster.auraSpeedup().multiplier}));
    }
  }
  for (const GameEntity& object : contexts.game.GetGroup(GameMatcher::PathObject)) {
    // The loader creates each object with an empty released set, which these packets fill; `false`
    // says that the monster was let go. If object 30 has released monsters 4 and 9 and 9 can no
    // longer be found, the one packet is 30, 4, false.
    for (const int nid : object.pathObjectActivators().released) {
      if (!object.isDestroyed() && MonsterExtension::FindMonster(contexts, nid)) {
        packets.push_back(
            MPSerializer::ToPacket(PathObjectActivateData{object.networkId().value, nid, false}));
      }
    }
  }
  return packets;
}

Ref<BattleSiegeData> GetSiegeBattleData(const Contexts& contexts) {
  if (!contexts.progress.hasSiege()) {
    return nullptr;
  }
  const auto& [defenders, attacked] = contexts.progress.siege();
  // A player without a clan is written with a null clan id. `attacked` itself is dereferenced
  // unasked, so a siege component must hold one.
  return Share(BattleSiegeData{.clanId = attacked->clan ? attacked->clan->clanId : nullptr,
                               .userId = attacked->userId,
                               .defenders = DefendersExtension::GetDefendersData(defenders)});
}

}  // namespace qx::BattleExtension
