#include "battle/net/battle_event_dispatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <utility>

#include "battle/combat/held_events_system.h"
#include "battle/combat/monster_extension.h"
#include "battle/combat/path_objects.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/tower_attack.h"
#include "battle/core/battle_flow.h"
#include "battle/core/battle_progress.h"
#include "battle/core/board.h"
#include "battle/core/defender_battle.h"
#include "battle/core/effects.h"
#include "battle/core/network_extension.h"
#include "battle/core/side.h"
#include "battle/core/special_cells.h"
#include "battle/core/tower_drag.h"
#include "battle/core/tower_merge.h"
#include "battle/core/tower_operations.h"
#include "battle/core/towers.h"
#include "battle/restore/battle_restore.h"
#include "core/global_extension.h"
#include "data/battle/lib_bullet.h"
#include "data/battle/lib_globals.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/monster_events.h"
#include "data/wire/room_control.h"
#include "data/wire/tower_events.h"
#include "engine/serial/msgpack.h"

namespace qx {
namespace {

using Payload = BattleEventDispatcher::Payload;
using MonsterExtension::FindMonster;

// The events for which no operation of the rules takes the record as it is.

void Apply(Contexts& contexts, const SilenceData& data) {
  SilenceExtension::ApplySilenceBase(contexts, TowerExtension::FindTower(contexts, data.nid));
}

void Apply(Contexts& contexts, const CronosChargeData& data) {
  ProgressExtension::UpdateCronosCharges(contexts, data.charge, data.player, data.nIdEffectOwner);
}

void Apply(Contexts& contexts, const MonsterStunData& data) {
  StunExtension::ApplyStun(FindMonster(contexts, data.monsterNid), data.duration);
}

void Apply(Contexts& contexts, const MonsterPoisonData& data) {
  PoisonExtension::MarkPoisoned(FindMonster(contexts, data.monsterNid));
}

void Apply(Contexts& contexts, const MonsterFrostData& data) {
  FrostExtension::ApplyFrost(FindMonster(contexts, data.monsterNid), data.effectValues,
                             data.maxEffectsCount);
}

void Apply(Contexts& contexts, const MonsterDefenseDownData& data) {
  DefenseDownExtension::ApplyDefenseDown(FindMonster(contexts, data.monsterNid), data.percent);
}

void Apply(Contexts& contexts, const MonsterInfectData& data) {
  InfectExtension::ApplyInfect(FindMonster(contexts, data.monsterNid),
                               TowerExtension::FindTower(contexts, data.towerNid));
}

void Apply(Contexts& contexts, const MonsterBurningData& data) {
  BurningExtension::ApplyBurning(FindMonster(contexts, data.monsterNid), data);
}

void Apply(Contexts& contexts, const MonsterTeleportData& data) {
  TeleportExtension::ApplyTeleport(contexts, FindMonster(contexts, data.monsterNid), data);
}

void Apply(Contexts& contexts, const PlayerHealthData& data) {
  Side::SetHealth(contexts, data.player, data.health);
}

void Apply(Contexts& contexts, const ChangeVpData& data) {
  Side::SetVitalPower(contexts, data.player, data.vp);
}

// The player's own was shown when it was sent.
void Apply(Contexts& contexts, const EmojiData& data) {
  if (!data.player) {
    contexts.progress.ReplaceEnemyEmojiShow(data.eid);
  }
}

// Held to its point of the frame, it stops only a battle that still runs.
void Apply(Contexts& contexts, const NextBossData& data) {
  contexts.progress.ReplaceNextBoss(data.bid, data.animation);
  if (data.animation && Rules::IsRunning(contexts)) {
    TowerExtension::DragStop(contexts);
    contexts.global.ReplaceGameState(GameState::ANIMATION);
    GlobalExtension::SetWaiting(contexts.global, WaitingSource::BATTLE, false);
  }
}

void Apply(Contexts& contexts, const NextWaveData& data) {
  ProgressExtension::NextWave(contexts, data);
  DefenderBattleExtension::NextWaveDefender(contexts);
}

// A wave that follows without a wait for a clear board comes with no NEXT_WAVE, and its defender
// sends an escort too.
void Apply(Contexts& contexts, const BattleWaveData& data) {
  const int wave = contexts.progress.battleWave().wave;
  ProgressExtension::ApplyWaveData(contexts, data);
  if (contexts.progress.battleWave().wave > wave) {
    DefenderBattleExtension::NextWaveDefender(contexts);
  }
}

void Apply(Contexts& contexts, const BattleWaveMulData& data) {
  contexts.progress.ReplaceBattleWaveMul(data.bossMul, data.miniBossMul);
}

void Apply(Contexts& contexts, const BattleWaitMonstersData& data) {
  contexts.progress.ReplaceBattleWaitMonsters(data.waitMonsters);
}

// The pending time carries over from sync to sync, so one bad value would stay in it for good.
void Apply(Contexts& contexts, const BattleSyncData& data) {
  Check(std::isfinite(data.time), "The server's battle time is {}", data.time);
  BattleClock::Sync(contexts, data.time);
}

// The record as the rules take it, with `player` meaning the local side.
template <class Record>
Record Decode(const Contexts& contexts, Payload data, bool isCreator) {
  Record record = *MPSerializer::Deserialize<Record>(data);
  if constexpr (requires { record.tier; }) {
    Check(record.tier < Rules::Globals(contexts).maxTier, "There is no tier {}", record.tier);
  }
  // A damage's flag says who dealt it, which no client asks.
  if constexpr (requires { record.player; } && !std::is_same_v<Record, MonsterDamageData>) {
    record.player = NetworkExtension::LocalSide(record.player, isCreator);
  }
  return record;
}

using Applier = std::function<void(Contexts&, Payload, bool isCreator)>;

// The network ids of the entities that a record names, those that it makes too.
template <class Record>
std::vector<int> Named(const Record& record) {
  std::vector<int> nids;
  const auto name = [&](int nid) {
    if (nid != kNoId) {
      nids.push_back(nid);
    }
  };
#define QX_NAMES(field)                       \
  if constexpr (requires { record.field; }) { \
    name(record.field);                       \
  }
  QX_NAMES(nid)
  QX_NAMES(monsterNid)
  QX_NAMES(towerNid)
  QX_NAMES(tnid)
  QX_NAMES(tnid1)
  QX_NAMES(tnid2)
  QX_NAMES(nnid)
  QX_NAMES(onid)
  QX_NAMES(fromNid)
  QX_NAMES(toNid)
  QX_NAMES(bulletNid)
  QX_NAMES(ownerNid)
  QX_NAMES(ownerTowerNid)
  QX_NAMES(targetNid)
  QX_NAMES(pathObjectNid)
  QX_NAMES(mnid)
  QX_NAMES(parentNid)
  QX_NAMES(nIdEffectOwner)
#undef QX_NAMES
  if constexpr (requires { record.monsterNids; }) {
    std::ranges::for_each(record.monsterNids, name);
  }
  return nids;
}

void AddCell(EventReach& reach, bool player, Vec2Int cell) {
  reach.cells.push_back({player, cell});
  reach.someOf = reach.someOf | BoardOf(player);
}

// What the event reaches: the entities that it names, and of those that stand on a board, the
// board and the tower's or the cell's place; the cells that it names; and what it changes of a
// whole board or of the waves.
template <class Record>
EventReach ReachOf(const Contexts& contexts, const Record& record) {
  EventReach reach{.nids = Named(record)};
  for (const int nid : reach.nids) {
    const GameEntity* entity = Rules::FindByNid(contexts, nid);
    if (!entity || !(entity->hasTower() || entity->hasSpecialCell() || entity->hasBullet() ||
                     entity->hasPathObject())) {
      continue;
    }
    reach.someOf = reach.someOf | BoardOf(entity->isPlayer());
    if (entity->hasFieldPosition()) {
      AddCell(reach, entity->isPlayer(), entity->fieldPosition().value);
    }
  }
  if constexpr (requires { record.fieldPos; }) {
    AddCell(reach, record.player, record.fieldPos);
  }
  if constexpr (std::is_same_v<Record, ChangeFieldPositionData>) {
    AddCell(reach, record.player, record.FromFPos);
    AddCell(reach, record.player, record.toFPos);
  }
  if constexpr (std::is_same_v<Record, NextWaveData>) {
    reach.wholeOf = Boards::BOTH;
  }
  if constexpr (std::is_same_v<Record, TowerGradeUpData> ||
                std::is_same_v<Record, TowerGradeDownData>) {
    reach.wholeOf = BoardOf(record.player);
  }
  reach.waves = std::is_same_v<Record, NextWaveData> || std::is_same_v<Record, BattleWaveData> ||
                std::is_same_v<Record, BattleWaveMulData> ||
                std::is_same_v<Record, BattleWaitMonstersData>;
  return reach;
}

// Whether two events of a step could leave the battle otherwise on a client if it applied them out
// of the master's order. The side's health, its vital power, an emoji and the clock are what no
// held event reaches, so an event that changes only those never waits.
bool Meet(const EventReach& a, const EventReach& b) {
  return std::ranges::find_first_of(a.nids, b.nids) != a.nids.end() ||
         std::ranges::find_first_of(a.cells, b.cells) != a.cells.end() ||
         Overlap(a.wholeOf, b.someOf | b.wholeOf) || Overlap(b.wholeOf, a.someOf) ||
         (a.waves && b.waves);
}

// The points of a client's frame at which held events are applied, in the frame's order.
constexpr std::array kPoints{&GameContext::heldForWaves, &GameContext::heldEvents,
                             &GameContext::heldForTransforms};

// Where an event that would go to `point` (null: at once) goes so that a client applies the events
// of one step of the master's that reach the same in the master's order: no earlier than one of
// that step held before it. A later step's events keep their own points: the client's frame plays
// several steps in one, and what a step brings must be there for the client's systems that need
// it, such as a monster's logic and its step.
HeldEvents GameContext::* InTheMastersOrder(const GameContext& game, const EventReach& reach,
                                            HeldEvents GameContext::* point) {
  for (auto later = kPoints.rbegin(); later != kPoints.rend() && *later != point; ++later) {
    for (const HeldEvent& held : game.**later) {
      if (held.batch == game.eventBatch && Meet(held.reach, reach)) {
        return *later;
      }
    }
  }
  return point;
}

// Applies the event at `point` of the frame, at once when that is null, or behind an event held
// before it that reaches the same.
template <class Record, class Result>
void Deliver(Contexts& contexts, Result (*apply)(Contexts&, const Record&), Record record,
             HeldEvents GameContext::* point) {
  EventReach reach = ReachOf(contexts, record);
  point = InTheMastersOrder(contexts.game, reach, point);
  if (!point) {
    apply(contexts, record);
    return;
  }
  (contexts.game.*point)
      .push_back({[&contexts, apply, record = std::move(record)] { apply(contexts, record); },
                  std::move(reach), contexts.game.eventBatch, contexts.game.played.batchDue});
}

template <class Record, class Result>
void AtOnce(Contexts& contexts, Result (*apply)(Contexts&, const Record&), Record record) {
  Deliver(contexts, apply, std::move(record), nullptr);
}

template <class Record, class Result>
void Hold(Contexts& contexts, Result (*apply)(Contexts&, const Record&), Record record,
          HeldEvents GameContext::* point = &GameContext::heldEvents) {
  Deliver(contexts, apply, std::move(record), point);
}

template <class Record, class Result>
std::pair<const NCommand, Applier> On(Result (*apply)(Contexts&, const Record&)) {
  return {Record::kCommand, [apply](Contexts& contexts, Payload data, bool isCreator) {
            AtOnce(contexts, apply, Decode<Record>(contexts, data, isCreator));
          }};
}

// For the events that the master makes as its shots hit or later, and that change how its monsters
// walk, where they stand, or when they die.
template <class Record, class Result>
std::pair<const NCommand, Applier> AsTheShotsHit(Result (*apply)(Contexts&, const Record&)) {
  return {Record::kCommand, [apply](Contexts& contexts, Payload data, bool isCreator) {
            Hold(contexts, apply, Decode<Record>(contexts, data, isCreator));
          }};
}

// Only a shot leaves a monster along the path; at its start, one that a shot that has arrived
// there leaves. The arrived shot waits on every peer for the hits of the next frame.
bool LeftByAShot(Contexts& contexts, const MonsterSpawnData& spawn) {
  if (spawn.pathDistance > 0) {
    return true;
  }
  for (const GameEntity& bullet :
       contexts.game.GetGroup(GameMatcher::AllOf(GameMatcher::Bullet, GameMatcher::BulletDamage))) {
    if (bullet.isPlayer() == spawn.player && bullet.bullet().lib->monsterId == spawn.monsterLibId &&
        bullet.pathDistance().value == spawn.pathDistance) {
      return true;
    }
  }
  return false;
}

// The master's own monsters start at the start of the path, before or during its monsters' step,
// and walk in it. One that a shot leaves starts when the shots hit.
std::pair<const NCommand, Applier> SpawnAsTheMasterDid() {
  return {MonsterSpawnData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            const auto record = Decode<MonsterSpawnData>(contexts, data, isCreator);
            void (*spawn)(Contexts&, const MonsterSpawnData&) = MonsterExtension::MonsterSpawn;
            LeftByAShot(contexts, record) ? Hold(contexts, spawn, record)
                                          : AtOnce(contexts, spawn, record);
          }};
}

// The master chooses the next boss in its waves' step, after its towers' step, and an announcement
// stops the rest of its frame.
std::pair<const NCommand, Applier> AnnounceAsTheMasterDid() {
  return {NextBossData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            void (*announce)(Contexts&, const NextBossData&) = Apply;
            Hold(contexts, announce, Decode<NextBossData>(contexts, data, isCreator),
                 &GameContext::heldForWaves);
          }};
}

// A random transformation comes after the master's time warps have marked the towers.
std::pair<const NCommand, Applier> TransformAsTheMasterDid() {
  return {TowerChangeTypeData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            const auto record = Decode<TowerChangeTypeData>(contexts, data, isCreator);
            GameEntity* (*change)(Contexts&, const TowerChangeTypeData&) =
                ProgressExtension::TowerChangeType;
            if (record.effect == EffectHashes::TransitionEffect) {
              Hold(contexts, change, record, &GameContext::heldForTransforms);
            } else {
              AtOnce(contexts, change, record);
            }
          }};
}

// The master's towers fire after its towers' step, from where they have glided to; but a merge's
// shot, which comes from a tower that the merge has retired, before it.
std::pair<const NCommand, Applier> ShootAtPathAsTheMasterDid() {
  return {TowerAttackPathData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            const auto shot = Decode<TowerAttackPathData>(contexts, data, isCreator);
            void (*fire)(Contexts&, const TowerAttackPathData&) = TowerExtension::TowerAttackPath;
            const GameEntity* owner = Rules::FindByNid(contexts, shot.ownerNid);
            owner && owner->isDestroyed() ? AtOnce(contexts, fire, shot)
                                          : Hold(contexts, fire, shot);
          }};
}

// Of the moves of towers, only a Cronos tower's into the cell of the tower that it has absorbed
// follows a merge, which the master makes before its frame. Any other move is a shake's, also one
// into a cell that a merge of the same step has emptied: the master makes it in its monsters' step
// and glides after only in its next frame; until then its tower fires from where it stood.
bool FollowsAMerge(const Contexts& contexts, const ChangeFieldPositionData& move) {
  const GameEntity* entity = Rules::FindByNid(contexts, move.nid);
  return entity && entity->hasTower() &&
         FieldExtension::TakesTheAbsorbedCell(contexts, move.toFPos, move.player);
}

std::pair<const NCommand, Applier> MoveAsTheMasterDid() {
  return {ChangeFieldPositionData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            const auto move = Decode<ChangeFieldPositionData>(contexts, data, isCreator);
            void (*change)(Contexts&, const ChangeFieldPositionData&) =
                FieldExtension::ChangeFieldPosition;
            const bool stays = move.FromFPos == move.toFPos;
            stays || FollowsAMerge(contexts, move) ? AtOnce(contexts, change, move)
                                                   : Hold(contexts, change, move);
          }};
}

// A merge delays its effects before the master's frame, and its towers' step counts them down in
// that frame as a client's does. Any other delay (a monster's, a cell's, a mode's) comes after the
// master's towers' step, so a client starts to count it down only after its own.
template <class Record, class Result>
std::pair<const NCommand, Applier> DelayAsTheMasterDid(Result (*apply)(Contexts&, const Record&)) {
  return {Record::kCommand, [apply](Contexts& contexts, Payload data, bool isCreator) {
            const auto delay = Decode<Record>(contexts, data, isCreator);
            const GameEntity* owner = Rules::FindByNid(contexts, delay.onid);
            const bool byAMerge = owner && owner->hasTower() && delay.onid != delay.tnid;
            byAMerge ? AtOnce(contexts, apply, delay)
                     : Hold(contexts, apply, delay, &GameContext::heldForWaves);
          }};
}

// A random transformation raises the tier just before it changes the kind, after the master's time
// warps have marked the towers; so the tier waits with the kind. Any other change of tier (a due
// delayed change, and the changes that it brings about in the neighbours) comes at once.
std::pair<const NCommand, Applier> ChangeTierAsTheMasterDid() {
  return {TowerChangeTierData::kCommand, [](Contexts& contexts, Payload data, bool isCreator) {
            const auto record = Decode<TowerChangeTierData>(contexts, data, isCreator);
            void (*change)(Contexts&, const TowerChangeTierData&) =
                ProgressExtension::TowerChangeTier;
            const GameEntity* tower = TowerExtension::FindLiveTower(contexts, record.tnid);
            const bool due = tower && tower->hasTowerDelayChangeTier() &&
                             tower->towerDelayChangeTier().tier == record.tier;
            if (tower && tower->hasRandomTransform() && !due) {
              Hold(contexts, change, record, &GameContext::heldForTransforms);
            } else {
              AtOnce(contexts, change, record);
            }
          }};
}

// Null for a command that is no battle event.
const Applier* FindApplier(NCommand cmd) {
  static const std::unordered_map<NCommand, Applier> kAppliers{
      On<TowerBuildData>(ProgressExtension::Build),
      On<TowerGradeUpData>(ProgressExtension::GradeUp),
      On<TowerGradeDownData>(ProgressExtension::GradeDownNetwork),
      On<TowerMergeData>(ProgressExtension::MergeNetwork),
      On<TowerCastlingData>(MergeEffectsExtension::Castling),
      AsTheShotsHit<TowerAttackData>(TowerExtension::TowerAttack),
      ShootAtPathAsTheMasterDid(),
      AsTheShotsHit<TowerLoseTargetData>(TowerExtension::TowerLoseTarget),
      On<SilenceData>(Apply),
      On<TowerDestroyData>(ProgressExtension::TowerDestroy),
      TransformAsTheMasterDid(),
      ChangeTierAsTheMasterDid(),
      DelayAsTheMasterDid<DelaySilenceData>(ProgressExtension::TowerDelaySilence),
      DelayAsTheMasterDid<TowerDelayDestroyData>(ProgressExtension::TowerDelayDestroy),
      On<TowerDelayChangeTypeData>(ProgressExtension::TowerDelayChangeType),
      DelayAsTheMasterDid<TowerDelayChangeTierData>(ProgressExtension::TowerDelayChangeTier),
      On<CronosChargeData>(Apply),

      SpawnAsTheMasterDid(),
      AsTheShotsHit<MonsterDamageData>(MonsterExtension::MonsterDamage),
      AsTheShotsHit<MonsterHealData>(MonsterExtension::MonsterHeal),
      AsTheShotsHit<MonsterClearData>(MonsterExtension::MonsterClear),
      On<MonsterDeathData>(MonsterExtension::MonsterDeath),
      AsTheShotsHit<MonsterStunData>(Apply),
      On<MonsterPoisonData>(Apply),
      AsTheShotsHit<MonsterFrostData>(Apply),
      On<MonsterDefenseDownData>(Apply),
      On<MonsterInfectData>(Apply),
      On<MonsterBurningData>(Apply),
      AsTheShotsHit<MonsterTeleportData>(Apply),
      On<MonstersSleepData>(SleepStoneExtensions::ApplyMassSleepNetwork),
      On<MonsterVpAbsorbeData>(TowerExtension::MonsterVpAbsorbe),
      On<MonsterLogicModificatorData>(MonsterExtension::ApplyLogicModificator),
      On<MonsterLogicStateParametersData>(MonsterExtension::ApplyMonsterLogicStateParameters),

      On<PathObjectCreateData>(PathObjectExtension::CreatePathObject),
      AsTheShotsHit<PathObjectActivateData>(PathObjectExtension::PathObjectActivate),
      AsTheShotsHit<PathObjectDestroyData>(PathObjectExtension::PathObjectDestroy),
      On<SpecialCellCreateData>(SpecialCellsExtension::CreateSpecialCellNetwork),
      On<SpecialCellDestroyData>(SpecialCellsExtension::DestroySpecialCellNetwork),
      MoveAsTheMasterDid(),

      On<PlayerHealthData>(Apply),
      On<ChangeVpData>(Apply),
      On<EmojiData>(Apply),
      AnnounceAsTheMasterDid(),
      On<NextWaveData>(Apply),
      On<BattleWaveData>(Apply),
      On<BattleWaveMulData>(Apply),
      On<BattleWaitMonstersData>(Apply),
      On<BattleSyncData>(Apply),
  };
  const auto found = kAppliers.find(cmd);
  return found != kAppliers.end() ? &found->second : nullptr;
}

}  // namespace

namespace {

bool IsAny(const List<Ref<PacketData>>& packets, std::initializer_list<NCommand> commands) {
  return std::ranges::any_of(packets, [&](const Ref<PacketData>& packet) {
    return packet && std::ranges::find(commands, packet->cmd) != commands.end();
  });
}

}  // namespace

void BattleEventDispatcher::OnBatch(Payload batch, const CommandHandler& onOther,
                                    const CommandHandler& onEndHeard) {
  static const std::string kPlace = TypeName(typeid(BattleEventDispatcher));
  List<Ref<PacketData>> packets;
  // A command whose envelope is garbled is left out like one whose record is.
  Guarded(kPlace, [&] {
    packets = MsgPack::Read<PacketsData>(batch, {.skipBadEntriesAs = kPlace})->packets;
  });
  for (const Ref<PacketData>& packet : packets) {
    if (onEndHeard && packet && packet->cmd == NCommand::BATTLE_END) {
      Guarded(kPlace, [&] { onEndHeard(packet->cmd, packet->data.items()); });
    }
  }
  if (IsAny(packets, {NCommand::BATTLE_RESTORE, NCommand::BATTLE_START})) {
    Apply(packets, DueOf(packets), onOther);
    return;
  }
  // Each step of the master's ends with its sync. A batch of several steps, as the room sends
  // what it held back for a seat that was getting ready, is taken step by step.
  List<Ref<PacketData>> step;
  for (const Ref<PacketData>& packet : packets) {
    step.push_back(packet);
    if (packet && packet->cmd == NCommand::BATTLE_SYNC) {
      TakeStep(std::exchange(step, {}), onOther);
    }
  }
  if (!step.empty() || packets.empty()) {
    TakeStep(step, onOther);
  }
}

void BattleEventDispatcher::TakeStep(const List<Ref<PacketData>>& packets,
                                     const CommandHandler& onOther) {
  const float due = DueOf(packets);
  // The end waits also for a last step of no time, as the master's step that ends the battle may
  // be, which nothing pending announces.
  const bool ends = IsAny(packets, {NCommand::BATTLE_END});
  if (IsBehind() || (ends && !_contexts.game.played.syncsAhead.empty())) {
    Wait(packets, due, onOther);
  } else {
    Apply(packets, due, onOther);
  }
}

bool BattleEventDispatcher::IsBehind() const {
  // Less than a float can tell may stay pending once the battle has reached the last sync.
  const PlayedTime& played = _contexts.game.played;
  const bool pending = _contexts.progress.hasSyncTime() && _contexts.progress.syncTime().delta > 0;
  return (pending && !played.syncsAhead.empty()) || !played.waitingBatches.empty();
}

float BattleEventDispatcher::DueOf(const List<Ref<PacketData>>& packets) const {
  float due = _contexts.progress.hasSyncTime() ? _contexts.progress.syncTime().time
                                               : -std::numeric_limits<float>::max();
  for (const Ref<PacketData>& packet : packets) {
    if (!packet || packet->cmd != NCommand::BATTLE_SYNC) {
      continue;
    }
    // A sync that does not decode, or names no time, is logged as it is applied.
    try {
      const float time = MPSerializer::Deserialize<BattleSyncData>(packet->data.items())->time;
      due = std::isfinite(time) ? time : due;
    } catch (const std::exception&) {
    }
  }
  return due;
}

void BattleEventDispatcher::Wait(const List<Ref<PacketData>>& packets, float due,
                                 const CommandHandler& onOther) {
  const float start = _contexts.progress.syncTime().time;
  List<Ref<PacketData>> waiting;
  // The end, which only the caller takes, waits with what came before it.
  CommandHandler onEnd;
  for (const Ref<PacketData>& packet : packets) {
    Guarded(typeid(*this), [&] {
      if (packet->cmd == NCommand::BATTLE_SYNC) {
        OnPacket(packet->cmd, packet->data.items());
      } else if (packet->cmd == NCommand::BATTLE_COMMAND || FindApplier(packet->cmd)) {
        waiting.push_back(packet);
      } else if (packet->cmd == NCommand::BATTLE_END) {
        // The battle first plays every step that the master played before it ended.
        waiting.push_back(packet);
        onEnd = onOther;
      } else if (onOther) {
        onOther(packet->cmd, packet->data.items());
      }
    });
  }
  if (waiting.empty()) {
    return;
  }
  _contexts.game.played.waitingBatches.push_back(
      {start, [&contexts = _contexts, isCreator = _isCreator, waiting, due, onEnd] {
         // The end goes to the caller where it takes the server's commands, and not in the middle
         // of the frame's steps.
         const CommandHandler later = [&contexts, onEnd](NCommand cmd, Payload data) {
           if (onEnd) {
             contexts.game.played.reachedCommands.push_back(
                 [onEnd, cmd, bytes = Bytes(data.begin(), data.end())] { onEnd(cmd, bytes); });
           }
         };
         BattleEventDispatcher(contexts, isCreator).Apply(waiting, due, later);
       }});
}

void BattleEventDispatcher::TakeReached() {
  for (const std::function<void()>& command :
       std::exchange(_contexts.game.played.reachedCommands, {})) {
    Guarded(typeid(*this), command);
  }
}

void BattleEventDispatcher::Apply(const List<Ref<PacketData>>& packets, float due,
                                  const CommandHandler& onOther) {
  ++_contexts.game.eventBatch;
  _contexts.game.played.batchDue = due;
  for (const Ref<PacketData>& packet : packets) {
    Guarded(typeid(*this), [&] {
      if (_isRestoring && CompleteSnapshot(packet->cmd, packet->data.items())) {
        return;
      }
      _isRestoring = false;
      if (!OnPacket(packet->cmd, packet->data.items()) && onOther) {
        onOther(packet->cmd, packet->data.items());
      }
    });
  }
  _isRestoring = false;
}

bool BattleEventDispatcher::CompleteSnapshot(NCommand cmd, Payload data) {
  if (cmd == NCommand::MONSTER_DEATH) {
    MonsterExtension::RenewDeath(_contexts, Decode<MonsterDeathData>(_contexts, data, _isCreator));
    return true;
  }
  if (cmd == NCommand::PATH_OBJECT_ACTIVATE) {
    PathObjectExtension::PathObjectActivate(
        _contexts, Decode<PathObjectActivateData>(_contexts, data, _isCreator));
    return true;
  }
  if (cmd == NCommand::MONSTER_SPEEDUP_SOURCE) {
    MonsterExtension::RestoreSpeedupSource(
        _contexts, Decode<MonsterSpeedupSourceData>(_contexts, data, _isCreator));
    return true;
  }
  if (cmd == NCommand::MONSTER_SPEEDUP) {
    MonsterExtension::RestoreSpeedup(_contexts,
                                     Decode<MonsterSpeedupData>(_contexts, data, _isCreator));
    return true;
  }
  return false;
}

bool BattleEventDispatcher::takesBattleEvents() const {
  const GameState state = _contexts.global.gameState().value;
  return state == GameState::BATTLE || state == GameState::ANIMATION;
}

bool BattleEventDispatcher::OnPacket(NCommand cmd, Payload data) {
  if (cmd == NCommand::BATTLE_COMMAND) {
    if (MPSerializer::Deserialize<NBattleCommandData>(data)->command == NBattleCommand::READY) {
      OnReady();
    }
    return true;
  }
  if (cmd == NCommand::BATTLE_RESTORE) {
    for (HeldEvents GameContext::* point : kPoints) {
      (_contexts.game.*point).clear();
    }
    BattleExtension::BattleRestoreLoad(_contexts, BattleExtension::BattleRestoreRead(data),
                                       _isCreator);
    _isRestoring = true;
    return true;
  }
  const Applier* apply = FindApplier(cmd);
  if (!apply) {
    // What is no battle event takes the battle as the events before it in the batch have left it.
    HeldEventsSystem::ApplyNow(_contexts, &GameContext::heldForWaves);
  }
  if (apply && takesBattleEvents()) {
    (*apply)(_contexts, data, _isCreator);
  }
  return apply != nullptr;
}

void BattleEventDispatcher::OnReady() {
  // An announcement that has not yet stopped the battle must not stop it once it goes on.
  HeldEventsSystem::ApplyNow(_contexts, &GameContext::heldForWaves);
  _contexts.global.ReplaceGameState(GameState::BATTLE);
  GlobalExtension::SetWaiting(_contexts.global, WaitingSource::BATTLE, false);
  DefenderBattleExtension::ReadyDefender(_contexts);
}

}  // namespace qx
