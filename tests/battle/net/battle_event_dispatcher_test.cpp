#include "battle/net/battle_event_dispatcher.h"

#include "battle/combat/combat_systems.h"
#include "battle/combat/held_events_system.h"
#include "battle/combat/monster_extension.h"
#include "battle/core/battle_fixture.h"
#include "battle/core/board.h"
#include "battle/core/master_battle.h"
#include "battle/core/tower_update_sysyem.h"
#include "battle/core/towers.h"
#include "battle/net/battle_steps.h"
#include "battle/restore/battle_restore.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/monster_events.h"
#include "data/wire/room_control.h"
#include "data/wire/tower_events.h"
#include "support/expect_error.h"
#include "support/hex.h"

namespace qx {
namespace {

using MPSerializer::ToPacket;

class BattleEventDispatcherTest : public BattleFixture {
 protected:
  BattleEventDispatcherTest() { StartAsClient(); }

  void Receive(List<Ref<PacketData>> packets,
               const BattleEventDispatcher::CommandHandler& onOther = {}) {
    dispatcher.OnBatch(MPSerializer::Serialize(PacketsData{std::move(packets)}), onOther);
  }
  GameState state() const { return contexts.global.gameState().value; }
  // A monster of the player's, whole.
  static Ref<PacketData> Spawn(int nid) {
    return ToPacket(MonsterSpawnData{
        .nid = nid, .monsterLibId = kMonster, .player = true, .health = 100, .baseHealth = 100});
  }

  // Half a second of the master's, whose events `packets` are, and the client's step after them.
  void Frame(Feature& systems, List<Ref<PacketData>> packets, float frameTime = 0) {
    packets.push_back(ToPacket(BattleSyncData{_time += 0.5f}));
    Receive(std::move(packets));
    BattleClock::Advance(contexts, frameTime);
    systems.Execute();
    systems.Cleanup();
    EndFrame();
  }

  BattleEventDispatcher dispatcher{contexts};

 private:
  float _time = 0;
};

TEST_F(BattleEventDispatcherTest, EachCommandChangesHowTheRestOfItsBatchIsTaken) {
  contexts.global.ReplaceGameState(GameState::WAIT);
  contexts.global.ReplaceWaiting(WaitingSource::BATTLE | WaitingSource::REST);
  std::vector<NCommand> others;
  Receive({ToPacket(NBattleCommandData{NBattleCommand::START}), ToPacket(ChangeVpData{1, true}),
           ToPacket(BattlePingData{}), ToPacket(NBattleCommandData{NBattleCommand::READY}),
           ToPacket(ChangeVpData{2, false}), ToPacket(NextBossData{kBoss, true}),
           ToPacket(PlayerHealthData{2, true}), ToPacket(BattleEndData{}),
           ToPacket(PlayerHealthData{1, true})},
          [&](NCommand cmd, BattleEventDispatcher::Payload) {
            others.push_back(cmd);
            if (cmd == NCommand::BATTLE_END) {
              EXPECT_EQ(state(), GameState::ANIMATION);
              contexts.global.ReplaceGameState(GameState::RESULT);
            }
          });
  EXPECT_EQ(others, (std::vector{NCommand::BATTLE_PING, NCommand::BATTLE_END}));
  EXPECT_EQ(Side::VitalPower(contexts, true), 100);
  EXPECT_EQ(Side::VitalPower(contexts, false), 2);
  EXPECT_EQ(Side::Health(contexts, true), 2);
  EXPECT_EQ(contexts.global.waiting().value, WaitingSource::REST);
}

TEST_F(BattleEventDispatcherTest, EveryBattleEventHasAnApplier) {
  contexts.global.ReplaceGameState(GameState::WAIT);
  std::vector<int> unknown;
  for (int code = 3; code <= 56; ++code) {
    if (code != static_cast<int>(NCommand::BATTLE_RESTORE)) {
      Receive({Share(PacketData{static_cast<NCommand>(code), Bytes{}})},
              [&](NCommand, BattleEventDispatcher::Payload) { unknown.push_back(code); });
    }
  }
  // Unassigned, but for the client's PLAYER_BUFFS.
  EXPECT_EQ(unknown, (std::vector{9, 22, 26, 29, 37, 47}));
}

TEST_F(BattleEventDispatcherTest, AJoinerSeesOnlyTheCreatorsEmoji) {
  dispatcher.SetCreator(false);
  Receive({ToPacket(EmojiData{7, true}), ToPacket(EmojiData{8, false})});
  EXPECT_EQ(progress.enemyEmojiShow().value, 7);
}

TEST_F(BattleEventDispatcherTest, WhatIsGarbledOrImpossibleIsSkipped) {
  const ExpectError errors("BattleEventDispatcher");
  dispatcher.OnBatch(Bytes{0xc1});
  Receive({nullptr, Share(PacketData{NCommand::TOWER_BUILD, Bytes{0x96, 1}}),
           Share(PacketData{NCommand::TOWER_BUILD, Bytes{0xc0}}),
           ToPacket(TowerBuildData{1, 1, {5, 0}, true}),
           ToPacket(TowerBuildData{2, 1, {0, 0}, true, 7}),
           ToPacket(BattleSyncData{std::numeric_limits<float>::quiet_NaN()}),
           ToPacket(TowerBuildData{3, 1, {1, 0}, true, 6}), ToPacket(BattleSyncData{1})});
  EXPECT_EQ(errors.count(), 7);
  ASSERT_EQ(TowerExtension::GetTowers(contexts, true).count(), 1);
  EXPECT_TRUE(TowerExtension::FindTower(contexts, 3));
  EXPECT_EQ(progress.syncTime().delta, 1);

  // A batch whose first command is numbered 256, once the battle has played what was pending, so
  // that the batch does not wait for it.
  progress.syncTime().delta = 0;
  Bytes batch = FromHex("919292cd0100c400");
  const Bytes health = MPSerializer::Serialize(ToPacket(PlayerHealthData{2, true}));
  batch.insert(batch.end(), health.begin(), health.end());
  dispatcher.OnBatch(batch);
  EXPECT_EQ(errors.count(), 8);
  EXPECT_EQ(Side::Health(contexts, true), 2);
}

TEST_F(BattleEventDispatcherTest, AJoinerTakesTheSnapshotBeforeItsSceneIsUp) {
  MasterBattle master(library, {setup});
  master.Resume();
  master.Build(true);
  master.Tick(1);
  BattleExtension::BattleDestroy(contexts);
  EndFrame();
  BattleStartExtension::SetUpBattle(contexts, setup);

  dispatcher.SetCreator(false);
  Receive({ToPacket(*BattleExtension::BattleRestoreSave(master.contexts()))});
  BattleStartExtension::EnterBoard(contexts);
  EXPECT_EQ(state(), GameState::START);
  EXPECT_EQ(TowerExtension::GetTowers(contexts, false).count(), 1);
  EXPECT_EQ(Side::Monsters(contexts, true).GetEntities().count(), 1);
  EXPECT_EQ(progress.battleTime().value, 1);
}

// A death named after the snapshot in its batch is one under way, whose kill the snapshot's
// statistics hold. Once anything else has come, a death is the master's, and the kill of a monster
// at 0 counts.
TEST_F(BattleEventDispatcherTest, TheDeathsThatFollowASnapshotCompleteIt) {
  FieldRestoreData field{.health = 3, .statistic = Share(StatisticData{.normalKill = 4})};
  for (const int nid : {20, 21, 22}) {
    field.monsters.push_back(
        Share(MonsterRestoreData{.nid = nid, .libId = kMonster, .maxHealth = 9}));
  }
  const BattleRestoreData snapshot{.player = Share(field),
                                   .waveData = MakeRef<BattleWaveData>(),
                                   .waveMulData = MakeRef<BattleWaveMulData>()};
  Receive({ToPacket(snapshot), ToPacket(MonsterDeathData{20}), ToPacket(MonsterDeathData{21}),
           ToPacket(NBattleCommandData{NBattleCommand::READY}), ToPacket(MonsterDeathData{22})});
  for (const int nid : {20, 21, 22}) {
    const GameEntity* monster = Rules::FindByNid(contexts, nid);
    ASSERT_TRUE(monster && monster->hasDeath()) << nid;
    EXPECT_EQ(monster->death().delay, MonsterExtension::kDeathDelay);
  }
  EXPECT_EQ(Side::Statistic(contexts, true).normalKill, 5);
}

TEST_F(BattleEventDispatcherTest, ASnapshotTowerThatDoesNotDecodeCostsOnlyItself) {
  FieldRestoreData field{.health = 3};
  for (const int nid : {10, 11, 12}) {
    field.towers.push_back(
        Share(TowerRestoreData{.nid = nid, .libId = 1, .fieldPos = {nid - 10, 0}}));
  }
  field.monsters = {Share(MonsterRestoreData{.nid = 20, .libId = kMonster, .maxHealth = 9})};
  Bytes snapshot =
      MPSerializer::Serialize(BattleRestoreData{.player = Share(field),
                                                .waveData = MakeRef<BattleWaveData>(),
                                                .waveMulData = MakeRef<BattleWaveMulData>()});
  // The second tower's network id, the first of its 27 members, becomes a boolean.
  const Bytes tower = MPSerializer::Serialize(field.towers[1]);
  constexpr std::size_t kFirstMember = 3;
  ASSERT_EQ(tower[kFirstMember], 11);
  std::ranges::search(snapshot, tower).begin()[kFirstMember] = 0xc2;

  const ExpectError errors("Battle snapshot: MessagePack at player.towers[1].nid");
  Receive({Share(PacketData{NCommand::BATTLE_RESTORE, snapshot})});
  EXPECT_EQ(errors.count(), 1);
  EXPECT_TRUE(TowerExtension::FindTower(contexts, 10));
  EXPECT_FALSE(Rules::FindByNid(contexts, 11));
  EXPECT_TRUE(TowerExtension::FindTower(contexts, 12));
  EXPECT_TRUE(MonsterExtension::FindMonster(contexts, 20));
}

// The master stuns a monster after it has walked, so the stun costs the client's monster no step of
// the frame in which it arrives.
TEST_F(BattleEventDispatcherTest, AStunStopsAMonsterAfterTheStepOfItsFrame) {
  constexpr int kNid = 500;
  library->globals->syncDivide = 1;
  CombatSystems systems(contexts);
  const auto frame = [&](List<Ref<PacketData>> packets) {
    Frame(systems, std::move(packets));
    return Rules::FindByNid(contexts, kNid)->pathDistance().value;
  };
  EXPECT_EQ(frame({Spawn(kNid)}), 0.5f);
  EXPECT_EQ(frame({ToPacket(MonsterStunData{kNid, 0.75f})}), 1);
  EXPECT_EQ(frame({}), 1);
  EXPECT_EQ(frame({}), 1.5f);
}

// A shot that leaves a monster at the start of the path does so as the master's shots hit, after
// its monsters' step, so the monster walks from the next frame on, as on the master.
TEST_F(BattleEventDispatcherTest, AMonsterThatAShotLeavesAtThePathsStartWaitsForTheHits) {
  constexpr int kTowerNid = 400, kShotNid = 401, kLeftNid = 402;
  library->globals->syncDivide = 1;
  LibBullet& shot = *library->GetBullet(kBullet);
  shot.type = BulletType::TO_POINT;
  shot.speed = 1000;
  shot.monsterId = kMonster;
  CombatSystems systems(contexts);
  Frame(systems, {ToPacket(TowerBuildData{kTowerNid, 1, {0, 0}, true}),
                  ToPacket(TowerAttackPathData{.bulletNid = kShotNid, .ownerNid = kTowerNid})});
  ASSERT_TRUE(Rules::FindByNid(contexts, kShotNid)->isBulletDamage());

  const auto left = [&](List<Ref<PacketData>> packets) {
    Frame(systems, std::move(packets));
    return Rules::FindByNid(contexts, kLeftNid)->pathDistance().value;
  };
  EXPECT_EQ(left({ToPacket(MonsterSpawnData{.nid = kLeftNid,
                                            .monsterLibId = kMonster,
                                            .player = true,
                                            .health = 100,
                                            .baseHealth = 100})}),
            0);
  EXPECT_EQ(left({}), 0.5f);
}

// Each event waits for the point of the frame at which the master made it. An announcement comes
// in the master's waves' step, after its towers' step. Its towers fire after they have glided: a
// castled one from its new cell, but one that a shake moves in the monsters' step from the old, and
// it glides only in the next frame. A tower that finds no target forgets its aim as it fires.
TEST_F(BattleEventDispatcherTest, EventsWaitForThePointOfTheFrameAtWhichTheMasterMadeThem) {
  constexpr int kCastled = 400, kSwapped = 401, kShaken = 402, kShot = 410, kShakenShot = 411;
  constexpr float kFrameTime = 0.5f;
  library->globals->syncDivide = 1;
  Feature systems;
  systems.Add<TowerUpdateSysyem>(contexts);
  systems.Add<CombatSystems>(contexts);
  const auto cell = [&](Vec2Int at) { return FieldExtension::CellPosition(contexts, at, true); };
  Frame(systems, {ToPacket(TowerBuildData{kCastled, 1, {0, 0}, true}),
                  ToPacket(TowerBuildData{kSwapped, 1, {1, 0}, true}),
                  ToPacket(TowerBuildData{kShaken, 1, {2, 0}, true})});
  GameEntity& shaken = *TowerExtension::FindTower(contexts, kShaken);
  shaken.ReplaceTowerLastTarget(TowerExtension::FindTower(contexts, kCastled)->id().value, 0);

  Receive({ToPacket(TowerCastlingData{kCastled, kSwapped, true}),
           ToPacket(ChangeFieldPositionData{kShaken, {3, 0}, true, {2, 0}}),
           ToPacket(TowerAttackData{kShot, kCastled, kNoId, 1, false, false}),
           ToPacket(TowerAttackData{kShakenShot, kShaken, kNoId, 1, false, false}),
           ToPacket(TowerLoseTargetData{kShaken}), ToPacket(NextBossData{kBoss, true})});
  EXPECT_EQ(state(), GameState::BATTLE);
  EXPECT_NE(shaken.towerLastTarget().tid, kNoId);
  Frame(systems, {}, kFrameTime);
  EXPECT_EQ(state(), GameState::ANIMATION);
  EXPECT_EQ(shaken.towerLastTarget().tid, kNoId);
  EXPECT_EQ(Rules::FindByNid(contexts, kShot)->startPosition().value, cell({1, 0}));
  EXPECT_EQ(Rules::FindByNid(contexts, kShakenShot)->startPosition().value, cell({2, 0}));
  EXPECT_EQ(shaken.position().value, cell({2, 0}));
  contexts.global.ReplaceGameState(GameState::BATTLE);
  Frame(systems, {}, kFrameTime);
  EXPECT_EQ(shaken.position().value, cell({3, 0}));
}

// A rebound leaves the client's own copy of its bullet. That copy may have arrived before the
// master's, as it flies to the client's own aim, and be spent by then: the rebound is then dropped.
TEST_F(BattleEventDispatcherTest, AReboundLeavesTheClientsBulletOrNothingOnceThatIsSpent) {
  constexpr int kTower = 400, kTarget = 401, kSpent = 410, kWaiting = 411, kLost = 420,
                kRebound = 421;
  constexpr float kFrameTime = 0.5f;
  library->globals->syncDivide = 1;
  LibBullet& shot = *library->GetBullet(kBullet);
  shot.speed = 1000;
  shot.delay = 1;
  CombatSystems systems(contexts);
  const auto attack = [](int bullet, int owner, float speed) {
    return ToPacket(TowerAttackData{bullet, owner, kTarget, speed, false, false});
  };
  Frame(systems,
        {ToPacket(TowerBuildData{kTower, 1, {0, 0}, true}),
         ToPacket(MonsterSpawnData{.nid = kTarget,
                                   .monsterLibId = kMonster,
                                   .player = true,
                                   .health = 100,
                                   .baseHealth = 100,
                                   .pathDistance = 1}),
         attack(kSpent, kTower, 2 / kFrameTime), attack(kWaiting, kTower, 1 / (2 * kFrameTime))},
        kFrameTime);
  ASSERT_TRUE(Rules::FindByNid(contexts, kSpent)->isBulletDamage());
  Frame(systems, {}, kFrameTime);
  ASSERT_FALSE(Rules::FindByNid(contexts, kSpent));

  Frame(systems, {attack(kLost, kSpent, 0), attack(kRebound, kWaiting, 0)});
  EXPECT_FALSE(Rules::FindByNid(contexts, kLost));
  const GameEntity* rebound = Rules::FindByNid(contexts, kRebound);
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->owner().value, kWaiting);
}

// A monster's delay, and a cell's, starts after the master's towers' step, which counts down from
// the next frame on; a merge's starts before it, and is counted down in its own frame. A client
// counts either to 0 only, where the master acts. A random transformation raises the tier with the
// kind that it brings, after the towers have been marked.
TEST_F(BattleEventDispatcherTest, DelaysAndTransformationsStartAtTheMastersPointOfTheFrame) {
  constexpr int kMerged = 400, kSilenced = 401, kTransformed = 402, kMerger = 403,
                kMonsterNid = 500;
  constexpr float kFrameTime = 0.5f;
  library->globals->syncDivide = 1;
  Feature systems;
  systems.Add<TowerUpdateSysyem>(contexts);
  systems.Add<CombatSystems>(contexts);
  Frame(systems, {ToPacket(TowerBuildData{kMerged, 1, {0, 0}, true}),
                  ToPacket(TowerBuildData{kSilenced, 1, {1, 0}, true}),
                  ToPacket(TowerBuildData{kTransformed, 1, {2, 0}, true}),
                  ToPacket(TowerBuildData{kMerger, 1, {3, 0}, true}),
                  ToPacket(MonsterSpawnData{.nid = kMonsterNid,
                                            .monsterLibId = kMonster,
                                            .player = true,
                                            .health = 100,
                                            .baseHealth = 100})});
  GameEntity& merged = *TowerExtension::FindTower(contexts, kMerged);
  GameEntity& silenced = *TowerExtension::FindTower(contexts, kSilenced);
  GameEntity& transformed = *TowerExtension::FindTower(contexts, kTransformed);
  transformed.AddRandomTransform(0);

  Frame(
      systems,
      {ToPacket(TowerDelayChangeTierData{.tnid = kMerged, .onid = kMerger, .tier = 1, .delay = 1}),
       ToPacket(DelaySilenceData{.onid = kMonsterNid, .tnid = kSilenced, .delay = 1}),
       ToPacket(TowerChangeTierData{kTransformed, 1, true})},
      kFrameTime);
  EXPECT_EQ(merged.towerDelayChangeTier().value, 0.5f);
  EXPECT_EQ(silenced.towerDelaySilence().value, 1);
  EXPECT_EQ(transformed.tier().value, 1);
  for (const float left : {0.5f, 0.0f}) {
    Frame(systems, {}, kFrameTime);
    EXPECT_EQ(merged.towerDelayChangeTier().value, 0);
    EXPECT_EQ(silenced.towerDelaySilence().value, left);
  }

  Receive({ToPacket(TowerChangeTierData{kTransformed, 2, true})});
  EXPECT_EQ(transformed.tier().value, 1);
  Frame(systems, {}, kFrameTime);
  EXPECT_EQ(transformed.tier().value, 2);
}

// A cleanse waits for the point at which the master's shots hit, and what the master's hits then
// put on the cleansed monster in the same frame waits behind it: the mark stays. A mark that came
// before the cleanse goes, and one on a monster that nothing held names comes at once. A monster
// that a shot leaves along the path waits for the hits, and so does what names it after.
TEST_F(BattleEventDispatcherTest, EventsThatNameAHeldOnesEntityFollowItInTheMastersOrder) {
  constexpr int kTower = 400, kCleansed = 500, kMarkedFirst = 501, kUntouched = 502, kLeft = 503;
  library->globals->syncDivide = 1;
  CombatSystems systems(contexts);
  const auto spawn = [](int nid, float distance) {
    return ToPacket(MonsterSpawnData{.nid = nid,
                                     .monsterLibId = kMonster,
                                     .player = true,
                                     .health = 100,
                                     .baseHealth = 100,
                                     .pathDistance = distance});
  };
  Frame(systems, {ToPacket(TowerBuildData{kTower, 1, {0, 0}, true}), spawn(kCleansed, 0),
                  spawn(kMarkedFirst, 0), spawn(kUntouched, 0)});
  const auto monster = [&](int nid) { return Rules::FindByNid(contexts, nid); };

  Receive({ToPacket(MonsterDefenseDownData{kMarkedFirst, 0.2f}),
           ToPacket(MonsterClearData{kMarkedFirst}), ToPacket(MonsterClearData{kCleansed}),
           ToPacket(MonsterDefenseDownData{kCleansed, 0.2f}),
           ToPacket(MonsterPoisonData{kCleansed, kTower}),
           ToPacket(MonsterInfectData{kCleansed, kTower}),
           ToPacket(MonsterDefenseDownData{kUntouched, 0.3f}), spawn(kLeft, 1),
           ToPacket(MonsterDefenseDownData{kLeft, 0.4f})});
  EXPECT_TRUE(monster(kMarkedFirst)->hasDefenseDown());
  EXPECT_FALSE(monster(kCleansed)->hasDefenseDown());
  EXPECT_TRUE(monster(kUntouched)->hasDefenseDown());
  EXPECT_FALSE(monster(kLeft));
  Frame(systems, {});

  const GameEntity& cleansed = *monster(kCleansed);
  EXPECT_TRUE(cleansed.hasDefenseDown() && cleansed.hasPoison() && cleansed.hasInfect());
  using enum MonsterEffectState;
  constexpr MonsterEffectState kMarks = DEFENSE_DOWN | POISON | INFICT;
  EXPECT_EQ(cleansed.monsterEffectState().value & kMarks, kMarks);
  EXPECT_FALSE(monster(kMarkedFirst)->hasDefenseDown());
  ASSERT_TRUE(monster(kLeft));
  EXPECT_EQ(monster(kLeft)->defenseDown().percent, 0.4f);
}

// The server plays several steps between two of the client's frames and sends a batch for each.
// Only the events of one step wait behind its held ones: a shot held from the step before leaves
// the next step's mark on its target to come at once, ready for the client's systems that need it.
TEST_F(BattleEventDispatcherTest, OnlyTheEventsOfOneStepWaitBehindItsHeldOnes) {
  constexpr int kTower = 400, kTarget = 500, kShot = 600, kSecondShot = 601;
  library->globals->syncDivide = 1;
  CombatSystems systems(contexts);
  Frame(systems, {ToPacket(TowerBuildData{kTower, 1, {0, 0}, true}),
                  ToPacket(MonsterSpawnData{.nid = kTarget,
                                            .monsterLibId = kMonster,
                                            .player = true,
                                            .health = 100,
                                            .baseHealth = 100,
                                            .pathDistance = 0})});
  const auto target = [&] { return Rules::FindByNid(contexts, kTarget); };

  Receive({ToPacket(TowerAttackData{kShot, kTower, kTarget, 1, false, false})});
  Receive({ToPacket(MonsterDefenseDownData{kTarget, 0.2f})});
  EXPECT_TRUE(target()->hasDefenseDown());
  Receive({ToPacket(TowerAttackData{kSecondShot, kTower, kTarget, 1, false, false}),
           ToPacket(MonsterFrostData{kTarget, 1, {0.3f}})});
  EXPECT_FALSE(target()->hasFrost());
  Frame(systems, {});
  EXPECT_TRUE(target()->hasFrost());
}

// A shake's moves wait for the point at which the master's shots hit, and what the master makes
// after them in the same step follows them there: a silence of a moved tower, and the new wave
// that lifts it; a silence of another tower behind a new wave that waits; a build on the cell that
// a moved tower leaves.
TEST_F(BattleEventDispatcherTest, WhatFollowsAShakeInItsStepKeepsTheMastersOrder) {
  constexpr int kShaken = 400, kOther = 401, kBuilt = 402;
  library->globals->syncDivide = 1;
  CombatSystems systems(contexts);
  Frame(systems, {ToPacket(TowerBuildData{kShaken, 1, {2, 0}, true}),
                  ToPacket(TowerBuildData{kOther, 1, {3, 0}, true})});
  const auto shake = [](Vec2Int from, Vec2Int to) {
    return ToPacket(ChangeFieldPositionData{kShaken, to, true, from});
  };
  GameEntity& shaken = *TowerExtension::FindTower(contexts, kShaken);
  GameEntity& other = *TowerExtension::FindTower(contexts, kOther);

  Frame(systems, {shake({2, 0}, {2, 1}), ToPacket(SilenceData{kShaken}), ToPacket(NextWaveData{})});
  EXPECT_EQ(shaken.fieldPosition().value, (Vec2Int{2, 1}));
  EXPECT_FALSE(shaken.isSilence());

  Frame(systems, {shake({2, 1}, {2, 2}), ToPacket(NextWaveData{}), ToPacket(SilenceData{kOther})});
  EXPECT_TRUE(other.isSilence());
  EXPECT_EQ(progress.battleWave().wave, 3);

  Frame(systems, {shake({2, 2}, {2, 0}), ToPacket(TowerBuildData{kBuilt, 1, {2, 2}, true})});
  EXPECT_EQ(TowerExtension::TowerAt(contexts, {2, 0}, true), &shaken);
  const GameEntity* built = TowerExtension::TowerAt(contexts, {2, 2}, true);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->networkId().value, kBuilt);
}

// With the game's divisor a frame plays a share of the pending time, and the rules play it in the
// master's own steps, each once the shares have reached its end. A batch that comes behind the
// battle waits for the sync at which the master's step that made it began, and its stun for the
// step that ends at its own sync: the monster walks the whole first step at once, stands while the
// frames' shares are inside the second, and stops where the master's did, also after many frames.
TEST_F(BattleEventDispatcherTest, TheRulesPlayTheMastersOwnStepsOnceTheFramesHaveReachedTheirEnds) {
  constexpr int kNid = 500;
  constexpr int kFrames = 80;
  library->globals->syncDivide = 3;
  BattleStepSystems steps(contexts);
  const auto walked = [&] { return Rules::FindByNid(contexts, kNid)->pathDistance().value; };
  const auto frame = [&] {
    BattleClock::Advance(contexts, 0);
    steps.Execute();
    steps.Cleanup();
    EndFrame();
  };
  Receive({Spawn(kNid), ToPacket(BattleSyncData{0.25f})});
  Receive({ToPacket(MonsterStunData{kNid, 10}), ToPacket(BattleSyncData{1})});
  // The shares reach 1/3, then 5/9: past the first step's end, not yet the second's.
  frame();
  EXPECT_FLOAT_EQ(walked(), 0.25f);
  EXPECT_EQ(contexts.game.played.reached, 0.25f);
  EXPECT_FALSE(Rules::FindByNid(contexts, kNid)->hasStun());
  frame();
  EXPECT_FLOAT_EQ(walked(), 0.25f);
  EXPECT_FALSE(Rules::FindByNid(contexts, kNid)->hasStun());
  for (int more = 0; more < kFrames; ++more) {
    frame();
  }
  EXPECT_EQ(contexts.game.played.reached, 1);
  EXPECT_TRUE(Rules::FindByNid(contexts, kNid)->hasStun());
  EXPECT_FLOAT_EQ(walked(), 1);
}

// A batch of several of the master's steps, as the room sends what it held back for a seat that
// was getting ready, is played step by step: the monster of the second step walks that step only,
// and so does its stun wait for it.
TEST_F(BattleEventDispatcherTest, ABatchOfSeveralStepsIsPlayedStepByStep) {
  constexpr int kNid = 500;
  library->globals->syncDivide = 1;
  BattleStepSystems steps(contexts);
  Receive({ToPacket(BattleSyncData{0.25f}), Spawn(kNid), ToPacket(BattleSyncData{0.5f}),
           ToPacket(MonsterStunData{kNid, 10}), ToPacket(BattleSyncData{0.75f})});
  BattleClock::Advance(contexts, 0);
  steps.Execute();
  const GameEntity* monster = Rules::FindByNid(contexts, kNid);
  ASSERT_TRUE(monster);
  EXPECT_FLOAT_EQ(monster->pathDistance().value, 0.5f);
  EXPECT_TRUE(monster->hasStun());
  EXPECT_EQ(contexts.game.played.reached, 0.75f);
}

// While the battle stands at the last sync, as in a boss announcement when the master does not
// step, what comes is held for its point of a step all the same and applies in the next frame; a
// new battle holds nothing over from the last.
TEST_F(BattleEventDispatcherTest, WhatComesWhileTheBattleStandsStillAppliesInTheNextFrame) {
  constexpr int kNid = 500;
  library->globals->syncDivide = 1;
  BattleStepSystems steps(contexts);
  const auto frame = [&] {
    BattleClock::Advance(contexts, 0);
    steps.Execute();
  };
  Receive({Spawn(kNid), ToPacket(BattleSyncData{0.25f})});
  frame();
  contexts.global.ReplaceGameState(GameState::ANIMATION);
  Receive({ToPacket(MonsterStunData{kNid, 10})});
  const GameEntity& monster = *Rules::FindByNid(contexts, kNid);
  EXPECT_FALSE(monster.hasStun());
  EXPECT_EQ(contexts.game.heldEvents.size(), 1);
  frame();
  EXPECT_TRUE(monster.hasStun());
  EXPECT_FLOAT_EQ(monster.pathDistance().value, 0.25f);

  Receive({ToPacket(MonsterStunData{kNid, 10}), ToPacket(BattleSyncData{0.5f})});
  EXPECT_EQ(contexts.game.heldEvents.size(), 1);
  BattleClock::SetTo(contexts, 0);
  EXPECT_TRUE(contexts.game.heldEvents.empty());
}

// Between the master's steps a client's towers glide by the frame's time, on the screen only, and
// the next step lands them on their place exactly, as the master's step does; while the battle
// stands at the last sync nothing else of the battle moves.
TEST_F(BattleEventDispatcherTest, TowersGlideBetweenStepsAndEachStepLandsThemOnTheirPlace) {
  constexpr int kNid = 500;
  constexpr float kFrame = 0.01f;
  library->globals->syncDivide = 3;
  BattleStepSystems steps(contexts);
  Receive({Spawn(kNid), ToPacket(TowerBuildData{kNid + 1, 1, {0, 0}, true}),
           ToPacket(BattleSyncData{0.25f})});
  GameEntity& tower = *Rules::FindByNid(contexts, kNid + 1);
  const Vec2 home = tower.position().value;
  const Vec2 away = home + Vec2{1, 0};
  tower.ReplacePosition(away);
  tower.ReplaceToPosition(home);
  // The frame's share, 1/12 s, ends inside the first step.
  BattleClock::Advance(contexts, kFrame);
  steps.Execute();
  EXPECT_EQ(contexts.game.played.reached, 0);
  EXPECT_NEAR(tower.position().value.x, away.x - 0.32f, 1e-5f);
  EXPECT_EQ(Rules::FindByNid(contexts, kNid)->pathDistance().value, 0);
  for (int frame = 0; frame < 60 && contexts.game.played.reached < 0.25f; ++frame) {
    BattleClock::Advance(contexts, kFrame);
    steps.Execute();
  }
  EXPECT_EQ(contexts.game.played.reached, 0.25f);
  EXPECT_EQ(tower.position().value, home);
  const float walked = Rules::FindByNid(contexts, kNid)->pathDistance().value;
  EXPECT_FLOAT_EQ(walked, 0.25f);
  for (int frame = 0; frame < 10; ++frame) {
    BattleClock::Advance(contexts, kFrame);
    steps.Execute();
  }
  EXPECT_EQ(Rules::FindByNid(contexts, kNid)->pathDistance().value, walked);
  EXPECT_EQ(contexts.global.time().frameDelta, kFrame);
}

// A merge empties the cell of the tower that it retires, and a shake of the same step may move a
// tower into it: that move waits for the point of the frame like any shake's. Only the Cronos
// tower's move into the cell of the tower that it has absorbed, which the Cronos charge before it
// names, ends the merge, and comes at once.
TEST_F(BattleEventDispatcherTest, OnlyACronosTowersMoveIntoTheAbsorbedCellFollowsAMerge) {
  constexpr int kDragged = 400, kKept = 401, kShaken = 402, kMerged = 403, kCronos = 404,
                kAbsorbed = 405;
  library->globals->syncDivide = 1;
  CombatSystems systems(contexts);
  Frame(systems, {ToPacket(TowerBuildData{kDragged, 1, {0, 0}, true}),
                  ToPacket(TowerBuildData{kKept, 1, {1, 0}, true}),
                  ToPacket(TowerBuildData{kShaken, 1, {2, 1}, true}),
                  ToPacket(TowerBuildData{kCronos, 1, {3, 1}, true}),
                  ToPacket(TowerBuildData{kAbsorbed, 1, {4, 1}, true})});
  GameEntity& shaken = *TowerExtension::FindTower(contexts, kShaken);
  GameEntity& cronos = *TowerExtension::FindTower(contexts, kCronos);

  Receive({ToPacket(TowerMergeData{kMerged, kDragged, kKept, 1, true}),
           ToPacket(ChangeFieldPositionData{kShaken, {0, 0}, true, {2, 1}})});
  EXPECT_EQ(shaken.fieldPosition().value, (Vec2Int{2, 1}));
  Frame(systems, {});
  EXPECT_EQ(shaken.fieldPosition().value, (Vec2Int{0, 0}));

  Receive({ToPacket(CronosChargeData{1, true, kAbsorbed}),
           ToPacket(TowerDestroyData{kAbsorbed, true}),
           ToPacket(ChangeFieldPositionData{kCronos, {4, 1}, true, {3, 1}})});
  EXPECT_EQ(cronos.fieldPosition().value, (Vec2Int{4, 1}));
}

// A shot brings a monster to 0 in the master's step before the last, the last counts its kill,
// and the end follows at once. A client that trails plays both steps, and counts the kill, before
// it takes the end; one that has caught up takes it at once.
TEST_F(BattleEventDispatcherTest, TheEndComesOnceTheBattleHasPlayedTheMastersLastStep) {
  constexpr int kNid = 500;
  constexpr int kFrames = 80;
  library->globals->syncDivide = 3;
  BattleStepSystems steps(contexts);
  int ends = 0;
  const auto onOther = [&](NCommand cmd, BattleEventDispatcher::Payload) {
    if (cmd == NCommand::BATTLE_END) {
      ++ends;
      EXPECT_EQ(contexts.game.played.reached, 0.75f);
      EXPECT_EQ(Side::Statistic(contexts, true).normalKill, 1);
    }
  };
  // The end goes to the caller as it takes the server's commands, before the frame's systems.
  const auto frame = [&] {
    dispatcher.TakeReached();
    BattleClock::Advance(contexts, 0);
    steps.Execute();
    steps.Cleanup();
    EndFrame();
  };
  Receive({Spawn(kNid), ToPacket(BattleSyncData{0.25f})});
  frame();
  Receive({ToPacket(MonsterDamageData{kNid, 1000}), ToPacket(BattleSyncData{0.5f})});
  Receive({ToPacket(BattleSyncData{0.75f})});
  Receive({ToPacket(BattleEndData{})}, onOther);
  EXPECT_EQ(ends, 0);
  for (int more = 0; more < kFrames && ends == 0; ++more) {
    frame();
  }
  EXPECT_EQ(ends, 1);

  Receive({ToPacket(BattleEndData{})}, onOther);
  EXPECT_EQ(ends, 2);
}

// A merge comes at once and an infection by the tower that it retires waits behind a shot's damage
// in the same step. The frame's cleanup, before the client has played that step, keeps the tower
// (but not its view) until the infection has found it, as the master's did. Kept so, it is out of
// play: it neither glides, nor counts its timers, nor aims, nor follows its target.
TEST_F(BattleEventDispatcherTest, AHeldEventFindsTheTowerThatAMergeOfItsStepRetired) {
  constexpr int kFrom = 400, kTo = 401, kMerged = 402, kTarget = 500;
  constexpr int kFrames = 80;
  constexpr float kFrameTime = 1.0f / 60;
  library->globals->syncDivide = 3;
  BattleStepSystems steps(contexts);
  // Between the frame's steps and its cleanup.
  std::function<void()> check = [] {};
  const auto frame = [&] {
    BattleClock::Advance(contexts, kFrameTime);
    steps.Execute();
    check();
    steps.Cleanup();
    EndFrame();
  };
  Receive({ToPacket(TowerBuildData{kFrom, 1, {0, 0}, true}),
           ToPacket(TowerBuildData{kTo, 1, {1, 0}, true}), Spawn(kTarget),
           ToPacket(BattleSyncData{0.25f})});
  for (int more = 0; more < kFrames && contexts.game.played.reached < 0.25f; ++more) {
    frame();
  }
  ASSERT_EQ(contexts.game.played.reached, 0.25f);
  Receive({ToPacket(TowerMergeData{kMerged, kFrom, kTo, 1, true}),
           ToPacket(MonsterDamageData{kTarget, 1}), ToPacket(MonsterInfectData{kTarget, kFrom}),
           ToPacket(BattleSyncData{0.5f})});
  frame();
  ASSERT_LT(contexts.game.played.reached, 0.5f);
  GameEntity* retired = Rules::FindByNid(contexts, kFrom);
  ASSERT_TRUE(retired);
  const int retiredId = retired->id().value;
  // What a tower in play would glide to, count down, aim with its light and follow.
  const Vec2 place = retired->position().value;
  const Vec2 aim{3, 4};
  constexpr float kTimer = 5;
  retired->ReplaceToPosition(place + Vec2{2, 0});
  retired->ReplaceTowerDelaySilence(kTimer);
  retired->ReplaceExtraTerrestrial(kTimer);
  retired->ReplaceTowerActive(true, 1, 1);
  retired->ReplaceTrackTarget(aim, 0);
  retired->ReplaceTowerLastTarget(Rules::FindByNid(contexts, kTarget)->id().value, 0);
  TowerExtension::KindOf(contexts, *retired).towerEffects().effects[TowerEffectType::SPOTLIGHT] =
      Effect(TowerEffectType::SPOTLIGHT, {1, 1});
  if (retired->hasSpotlight()) {
    retired->RemoveSpotlight();
  }
  int keptFrames = 0;
  check = [&] {
    const GameEntity* kept = Rules::FindByNid(contexts, kFrom);
    ASSERT_TRUE(kept);
    ++keptFrames;
    SCOPED_TRACE(fmt::format("kept up to {}", contexts.game.played.reached));
    EXPECT_EQ(kept->position().value, place);
    EXPECT_EQ(kept->towerDelaySilence().value, kTimer);
    EXPECT_EQ(kept->extraTerrestrial().timer, kTimer);
    EXPECT_TRUE(kept->towerActive().value);
    EXPECT_EQ(kept->trackTarget().pos, aim);
    EXPECT_FALSE(kept->hasSpotlight());
  };
  for (int more = 0; more < kFrames && contexts.game.played.reached < 0.5f && !HasFailure();
       ++more) {
    frame();
  }
  EXPECT_GT(keptFrames, 1);
  const GameEntity& target = *Rules::FindByNid(contexts, kTarget);
  ASSERT_TRUE(target.hasInfect());
  EXPECT_EQ(target.infect().towerId, retiredId);
  EXPECT_FALSE(Rules::FindByNid(contexts, kFrom));
  EXPECT_FALSE(Rules::FindByNid(contexts, kTo));
  EXPECT_TRUE(Rules::FindByNid(contexts, kMerged));
}

// A READY that comes before the frame's point lets no held announcement stop the battle after it.
TEST_F(BattleEventDispatcherTest, AnAnnouncementComesBeforeTheReadyThatFollowsIt) {
  Receive({ToPacket(NextBossData{kBoss, true})});
  Receive({ToPacket(NBattleCommandData{NBattleCommand::READY})});
  CombatSystems(contexts).Execute();
  EXPECT_EQ(state(), GameState::BATTLE);
  EXPECT_EQ(progress.nextBoss().value, kBoss);
}

// What a step holds first, and what comes after it in the same batch.
enum class Held {
  SHAKE,
  ENEMY_SHAKE,
  SHOT,
  DAMAGE,
  ANNOUNCEMENT,
  DELAYED_SILENCE,
  NEW_WAVE_AFTER_A_SHAKE
};
enum class Later {
  NEW_WAVE,
  WAVE,
  WAVE_MULTIPLIERS,
  WAIT_FOR_A_CLEAR_BOARD,
  GRADE_UP,
  ENEMY_GRADE_UP,
  VITAL_POWER,
  HEALTH,
  BUILD_WHERE_IT_STANDS,
  BUILD_ELSEWHERE,
  CRONOS_CHARGE,
  SILENCE_OF_ANOTHER_TOWER,
  DEFENSE_DOWN,
};

struct HeldOrder {
  Held held;
  Later later;
  bool waits;
};

void PrintTo(const HeldOrder& order, std::ostream* out) {
  constexpr std::array kHeld{
      "a shake",           "an enemy's shake",        "a shot", "a damage", "an announcement",
      "a delayed silence", "a new wave after a shake"};
  constexpr std::array kLater{"a new wave",
                              "the wave",
                              "its multipliers",
                              "a wait for a clear board",
                              "a grade up",
                              "an enemy's grade up",
                              "vital power",
                              "health",
                              "a build where it stands",
                              "a build elsewhere",
                              "Cronos charges",
                              "another tower's silence",
                              "a defense down"};
  *out << kHeld.at(static_cast<int>(order.held)) << ", then "
       << kLater.at(static_cast<int>(order.later)) << (order.waits ? ", waits" : ", at once");
}

class HeldOrderTest : public BattleEventDispatcherTest,
                      public testing::WithParamInterface<HeldOrder> {
 protected:
  static constexpr int kShaken = 400, kOther = 401, kEnemyTower = 402, kBuilt = 403,
                       kMonsterNid = 500, kShot = 600;
  static constexpr std::uint16_t kKind = 1;

  HeldOrderTest() {
    library->globals->syncDivide = 1;
    CombatSystems systems(contexts);
    Frame(systems, {ToPacket(TowerBuildData{kShaken, kKind, {2, 0}, true}),
                    ToPacket(TowerBuildData{kOther, kKind, {3, 0}, true}),
                    ToPacket(TowerBuildData{kEnemyTower, kKind, {0, 0}, false}),
                    ToPacket(MonsterSpawnData{.nid = kMonsterNid,
                                              .monsterLibId = kMonster,
                                              .player = true,
                                              .health = 100,
                                              .baseHealth = 100})});
  }

  static List<Ref<PacketData>> HeldPackets(Held held) {
    const auto shake = ToPacket(ChangeFieldPositionData{kShaken, {2, 1}, true, {2, 0}});
    switch (held) {
      case Held::SHAKE:
        return {shake};
      case Held::ENEMY_SHAKE:
        return {ToPacket(ChangeFieldPositionData{kEnemyTower, {0, 1}, false, {0, 0}})};
      case Held::SHOT:
        return {ToPacket(TowerAttackData{kShot, kShaken, kMonsterNid, 1, false, false})};
      case Held::DAMAGE:
        return {ToPacket(MonsterDamageData{.monsterNid = kMonsterNid, .damage = 1})};
      case Held::ANNOUNCEMENT:
        return {ToPacket(NextBossData{kBoss, false})};
      case Held::DELAYED_SILENCE:
        return {ToPacket(DelaySilenceData{.onid = kMonsterNid, .tnid = kShaken, .delay = 1})};
      case Held::NEW_WAVE_AFTER_A_SHAKE:
        return {shake, ToPacket(NextWaveData{})};
    }
    return {};
  }

  // The event, and what of the battle shows that it has been applied.
  std::pair<Ref<PacketData>, std::function<float()>> LaterEvent(Later later) {
    const auto grade = [this](int nid) {
      return [this, nid] {
        return static_cast<float>(
            TowerExtension::KindOf(contexts, *TowerExtension::FindTower(contexts, nid))
                .grade()
                .value);
      };
    };
    switch (later) {
      case Later::NEW_WAVE:
        return {ToPacket(NextWaveData{}), [this] { return progress.battleWave().wave; }};
      case Later::WAVE:
        return {ToPacket(BattleWaveData{.wave = 7}), [this] { return progress.battleWave().wave; }};
      case Later::WAVE_MULTIPLIERS:
        return {ToPacket(BattleWaveMulData{5, 6}),
                [this] { return progress.battleWaveMul().bossMul; }};
      case Later::WAIT_FOR_A_CLEAR_BOARD:
        return {ToPacket(BattleWaitMonstersData{true}),
                [this] { return progress.battleWaitMonsters().value; }};
      case Later::GRADE_UP:
        return {ToPacket(TowerGradeUpData{kKind, true}), grade(kShaken)};
      case Later::ENEMY_GRADE_UP:
        return {ToPacket(TowerGradeUpData{kKind, false}), grade(kEnemyTower)};
      case Later::VITAL_POWER:
        return {ToPacket(ChangeVpData{7, true}),
                [this] { return Side::VitalPower(contexts, true); }};
      case Later::HEALTH:
        return {ToPacket(PlayerHealthData{2, true}),
                [this] { return Side::Health(contexts, true); }};
      case Later::BUILD_WHERE_IT_STANDS:
      case Later::BUILD_ELSEWHERE:
        return {ToPacket(TowerBuildData{
                    kBuilt, kKind, later == Later::BUILD_ELSEWHERE ? Vec2Int{4, 2} : Vec2Int{2, 0},
                    true}),
                [this] { return TowerExtension::FindTower(contexts, kBuilt) != nullptr; }};
      case Later::CRONOS_CHARGE:
        return {ToPacket(CronosChargeData{2, true, kShaken}),
                [this] { return Side::CronosCharges(contexts, true); }};
      case Later::SILENCE_OF_ANOTHER_TOWER:
        return {ToPacket(SilenceData{kOther}),
                [this] { return TowerExtension::FindTower(contexts, kOther)->isSilence(); }};
      case Later::DEFENSE_DOWN:
        return {ToPacket(MonsterDefenseDownData{kMonsterNid, 0.2f}),
                [this] { return Rules::FindByNid(contexts, kMonsterNid)->hasDefenseDown(); }};
    }
    return {};
  }
};

// Of one step's events, a later one that reaches what a held one reaches waits behind it: a new
// wave, which lifts every silence and works out the neighbours' buffs of both boards anew, and a
// grade, which does so on its own board, behind whatever is held on those boards; a build behind
// what stands on its cell; the waves' counters behind a held new wave; and an event behind a held
// one that names its tower or monster. A side's health and vital power come at once, as the
// client's own steps need them, and so does what reaches only another board or other entities.
TEST_P(HeldOrderTest, ALaterEventWaitsOnlyBehindAHeldOneThatReachesTheSame) {
  const HeldOrder order = GetParam();
  List<Ref<PacketData>> packets = HeldPackets(order.held);
  auto [event, shown] = LaterEvent(order.later);
  packets.push_back(event);
  const float before = shown();
  Receive(std::move(packets));
  EXPECT_EQ(shown() == before, order.waits);
  for (HeldEvents GameContext::* point :
       {&GameContext::heldForWaves, &GameContext::heldEvents, &GameContext::heldForTransforms}) {
    HeldEventsSystem::ApplyNow(contexts, point);
  }
  EXPECT_NE(shown(), before);
}

using enum Held;
using enum Later;
INSTANTIATE_TEST_SUITE_P(
    , HeldOrderTest,
    testing::Values(
        HeldOrder{SHAKE, NEW_WAVE, true}, HeldOrder{SHAKE, WAVE, false},
        HeldOrder{SHAKE, GRADE_UP, true}, HeldOrder{SHAKE, ENEMY_GRADE_UP, false},
        HeldOrder{SHAKE, VITAL_POWER, false}, HeldOrder{SHAKE, HEALTH, false},
        HeldOrder{SHAKE, BUILD_WHERE_IT_STANDS, true}, HeldOrder{SHAKE, BUILD_ELSEWHERE, false},
        HeldOrder{SHAKE, CRONOS_CHARGE, true}, HeldOrder{SHAKE, SILENCE_OF_ANOTHER_TOWER, false},
        HeldOrder{ENEMY_SHAKE, NEW_WAVE, true}, HeldOrder{ENEMY_SHAKE, GRADE_UP, false},
        HeldOrder{ENEMY_SHAKE, ENEMY_GRADE_UP, true},
        HeldOrder{ENEMY_SHAKE, BUILD_ELSEWHERE, false}, HeldOrder{SHOT, NEW_WAVE, true},
        HeldOrder{SHOT, DEFENSE_DOWN, true}, HeldOrder{SHOT, HEALTH, false},
        HeldOrder{SHOT, VITAL_POWER, false}, HeldOrder{DAMAGE, NEW_WAVE, false},
        HeldOrder{DAMAGE, GRADE_UP, false}, HeldOrder{DAMAGE, DEFENSE_DOWN, true},
        HeldOrder{DAMAGE, HEALTH, false}, HeldOrder{ANNOUNCEMENT, NEW_WAVE, false},
        HeldOrder{ANNOUNCEMENT, WAVE, false}, HeldOrder{DELAYED_SILENCE, NEW_WAVE, true},
        HeldOrder{DELAYED_SILENCE, GRADE_UP, true}, HeldOrder{DELAYED_SILENCE, HEALTH, false},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, WAVE, true},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, WAVE_MULTIPLIERS, true},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, WAIT_FOR_A_CLEAR_BOARD, true},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, SILENCE_OF_ANOTHER_TOWER, true},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, DEFENSE_DOWN, false},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, HEALTH, false},
        HeldOrder{NEW_WAVE_AFTER_A_SHAKE, VITAL_POWER, false}));

}  // namespace
}  // namespace qx
