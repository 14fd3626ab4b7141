#include "battle/restore/battle_restore.h"

#include "battle/combat/bullet_extension.h"
#include "battle/combat/combat_systems.h"
#include "battle/combat/monster_extension.h"
#include "battle/core/battle_fixture.h"
#include "battle/core/board_pieces.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/monster_events.h"
#include "data/wire/mp_serializer.h"
#include "engine/text/string_hash.h"
#include "support/expect_error.h"

namespace qx {
namespace {

class BattleRestoreTest : public BattleFixture {
 protected:
  static constexpr int kTower = 1, kWalker = 2, kShot = 3, kZone = 4;

  // On the creator's side: a tower that shoots at a monster, and an object on the path.
  BattleRestoreTest() {
    GiveEffect(1, TowerEffectType::FACTORY, {5, 2, 0.5f, 0.2f, 0.2f});
    AddPathObject(PathObjectLogicType::MULTIPLE, 1);
    field.towers = {Share(TowerRestoreData{
        .nid = kTower, .libId = 1, .tier = 2, .lastTargetNid = kWalker, .targetShotNum = 7})};
    field.monsters = {Share(MonsterRestoreData{
        .nid = kWalker, .libId = kMonster, .currentHealth = 40, .maxHealth = 90, .distance = 2})};
    field.bullets = {Share(BulletRestoreData{
        .nid = kShot, .position = {-2, -3}, .fromNid = kTower, .toNid = kWalker})};
    field.pathObjects = {Share(PathObjectRestoreData{
        .nid = kZone, .position = {-1, -1}, .libId = 1, .pathDistance = 4, .pathObjectId = 1})};
  }

  void Load(bool isCreator) {
    StartAsClient();
    const auto snapshot = Share(BattleRestoreData{.battleTime = 12,
                                                  .player = Share(field),
                                                  .waveData = MakeRef<BattleWaveData>(),
                                                  .waveMulData = MakeRef<BattleWaveMulData>()});
    BattleExtension::BattleRestoreLoad(contexts, snapshot, isCreator);
  }

  GameEntity& Restored(int nid) { return *EntityRef<GameEntity>(Rules::FindByNid(contexts, nid)); }

  // The client's battle runs on for `seconds`.
  void Play(float seconds) {
    CombatSystems systems(contexts);
    for (float time = 0; time < seconds; time += kFrame) {
      Run(systems, kFrame);
    }
  }
  static constexpr float kFrame = 0.1f;

  FieldRestoreData field{.health = 1, .maxTier = 0xffff};
};

TEST_F(BattleRestoreTest, TheJoinerSeesTheCreatorsSideTurnedRound) {
  Load(false);
  EXPECT_EQ(Side::Health(contexts, false), 1);
  EXPECT_EQ(Side::MaxHealth(contexts, false), 3);
  EXPECT_EQ(Side::Health(contexts, true), 3);
  EXPECT_EQ(Side::MaxTier(contexts, false), -1);
  EXPECT_EQ(Restored(kTower).position().value, (Vec2{2, 4}));
  EXPECT_EQ(Restored(kShot).position().value, (Vec2{2, 3}));
  EXPECT_NEAR(Distance(Restored(kZone).position().value, Vec2{1, 1}), 0, 1e-4);
  EXPECT_EQ(Restored(kTower).towerLastTarget().tid, Restored(kWalker).id().value);
  EXPECT_EQ(Restored(kTower).targetShotNum().value, 7);
}

TEST_F(BattleRestoreTest, RunningEffectsActAgain) {
  field.towers[0]->typhoon = Share(TowerTyphoonRestoreData{.step = 2});
  MonsterRestoreData& monster = *field.monsters[0];
  monster.move = true;
  monster.stun = Share(MonsterStunRestoreData{1, true});
  monster.factoryDebuffSources = {Share(FactoryDebuffSourceRestoreData{kZone, 0.25f, 0.5f})};
  Load(true);
  EXPECT_EQ(Restored(kTower).towerActive().index, 1);
  EXPECT_TRUE(HasFlag(Restored(kTower).towerEffectState().value, TowerEffectState::TYPHOON));
  EXPECT_FALSE(Restored(kWalker).moveTrigger().value);
  EXPECT_EQ(Restored(kWalker).factoryDebuff().slow, 0.5f);
}

TEST_F(BattleRestoreTest, AWormSlowsAgainWhatItStillHolds) {
  GiveEffect(2, TowerEffectType::CYBER_WORM, {0.25f, 3, 4, 5});
  field.pathObjects[0]->libId = 2;
  field.pathObjects[0]->activators = {kWalker};
  for (const float distance : {3.5f, 5.5f}) {
    field.monsters[0]->distance = distance;
    Load(true);
    EXPECT_EQ(Restored(kWalker).hasWormHallEffect(), distance < 5);
    EXPECT_EQ(Restored(kZone).pathObjectActivators().released.empty(), distance < 5);
    game.DestroyAllEntities();
  }
}

TEST_F(BattleRestoreTest, AFactorysShotCrossesOverButNotInCoop) {
  field.bullets[0]->special = true;
  field.bullets[0]->toNid = kNoId;
  for (const BattleType type : {BattleType::PVP, BattleType::COOP}) {
    battle->type = type;
    Load(true);
    EXPECT_EQ(Restored(kShot).isPlayer(), type == BattleType::COOP);
    game.DestroyAllEntities();
  }
}

// A fresh monster grows in from its spawn size, and a shot from its start size once it leaves its
// tower; what the snapshot puts back has long since done so, and only a shot still waiting is
// small.
TEST_F(BattleRestoreTest, WhatHadGrownInStandsAtItsFullSizeAtOnce) {
  library->monsters[0]->spawnScale = 0.2f;
  const struct {
    float startScale, delay, size;
  } shots[] = {{0.3f, -0.1f, 1}, {1.4f, -0.1f, 1.4f}, {0.3f, 0.5f, 0.3f}};
  for (const auto& shot : shots) {
    library->bullets[0]->startScale = shot.startScale;
    field.bullets[0]->delay = shot.delay;
    Load(true);
    EXPECT_EQ(Restored(kWalker).scale().value, 1);
    EXPECT_TRUE(Restored(kWalker).isRestored());
    EXPECT_EQ(Restored(kShot).scale().value, shot.size) << shot.startScale << " " << shot.delay;
    EXPECT_TRUE(Restored(kShot).isRestored());
    game.DestroyAllEntities();
  }
}

// A dying monster stays with the shots at it, and as the last target of its towers. Its death
// starts again and is named after the snapshot, and so is each monster that an object has let go.
// Once it is gone, no tower names it.
TEST_F(BattleRestoreTest, TheDyingAreSavedWithTheShotsAtThemAndTheirDeathsFollow) {
  Load(true);
  Restored(kWalker).AddDeath(0.2f);
  Restored(kZone).ReplacePathObjectActivators(List<int>{kWalker}, List<int>{kWalker});
  const List<Ref<PacketData>> packets = BattleExtension::RejoinPackets(contexts);
  ASSERT_EQ(packets.count(), 3);
  EXPECT_EQ(packets[0]->cmd, NCommand::BATTLE_RESTORE);
  EXPECT_EQ(Restored(kWalker).death().delay, MonsterExtension::kDeathDelay);
  EXPECT_EQ(MPSerializer::Deserialize<MonsterDeathData>(packets[1]->data.items())->monsterNid,
            kWalker);
  const auto release = MPSerializer::Deserialize<PathObjectActivateData>(packets[2]->data.items());
  EXPECT_EQ(std::tuple(release->nid, release->mnid, release->activation),
            std::tuple(kZone, kWalker, false));

  const Ref<FieldRestoreData> saved =
      BattleExtension::BattleRestoreRead(packets[0]->data.items())->player;
  ASSERT_EQ(saved->monsters.count(), 1);
  EXPECT_EQ(saved->monsters[0]->nid, kWalker);
  ASSERT_EQ(saved->bullets.count(), 1);
  EXPECT_EQ(saved->bullets[0]->toNid, kWalker);
  EXPECT_EQ(saved->towers[0]->lastTargetNid, kWalker);

  field = *saved;
  game.DestroyAllEntities();
  Load(true);
  EXPECT_EQ(Restored(kTower).towerLastTarget().tid, Restored(kWalker).id().value);
  Restored(kWalker).Destroy();
  EXPECT_EQ(BattleExtension::BattleRestoreSave(contexts)->player->towers[0]->lastTargetNid, kNoId);
}

// The record keeps only the mark of a fire: the fire is the master's, which burns it or puts it
// out, so the mark stays whether or not the side has a spotlight.
TEST_F(BattleRestoreTest, ARestoredFireKeepsItsMarkAndLeavesTheBurnToTheMaster) {
  GiveEffect(2, TowerEffectType::SPOTLIGHT, {7});
  field.monsters[0]->effectState = MonsterEffectState::BURNING | MonsterEffectState::FROST;
  field.monsters[0]->move = true;
  for (const bool spotlight : {false, true}) {
    field.towers.resize(1);
    if (spotlight) {
      field.towers.push_back(
          Share(TowerRestoreData{.nid = 9, .libId = 2, .fieldPos = {3, 0}, .tier = 1}));
    }
    Load(true);
    const float health = Restored(kWalker).health().current;
    Play(2.2f);
    const GameEntity& monster = Restored(kWalker);
    EXPECT_EQ(monster.health().current, health);
    EXPECT_TRUE(HasFlag(monster.monsterEffectState().value, MonsterEffectState::BURNING));
    EXPECT_TRUE(HasFlag(monster.monsterEffectState().value, MonsterEffectState::FROST));
    game.DestroyAllEntities();
  }
}

// A dash that the snapshot catches midway shows its trail again, for the rest of the dash; one
// that has not begun or is over shows none.
TEST_F(BattleRestoreTest, ADashCaughtMidwayShowsItsTrailForItsRest) {
  const Ref<LibMonster> dasher = AddMonster();
  dasher->logics = {Logic(MonsterLogicType::DASH, {2, 3})};
  dasher->logics[0]->stringParameters = {"Trail"};
  MonsterRestoreData& monster = *field.monsters[0];
  monster.libId = dasher->id;
  monster.logicIndex = 0;
  for (const float elapsed : {0.0f, 0.5f, 2.0f}) {
    monster.logicStates = {Share(MonsterLogicStateData{.value1 = elapsed})};
    Load(true);
    std::vector<const GameEntity*> trails;
    for (const GameEntity& effect : game.GetGroup(GameMatcher::Effect)) {
      if (effect.effect().effect == StringHash("Trail")) {
        trails.push_back(&effect);
      }
    }
    ASSERT_EQ(trails.size(), elapsed == 0.5f ? 1u : 0u) << elapsed;
    if (elapsed == 0.5f) {
      const GameEntity& trail = *trails[0];
      EXPECT_EQ(trail.effect().target, Restored(kWalker).id().value);
      EXPECT_FLOAT_EQ(trail.effectTimeScale().value, 1 / 1.5f);
    }
    game.DestroyAllEntities();
  }
}

// A spotlight's spot is the newest of the objects that it has laid; its light turns back to it
// after each shot, as the master's does.
TEST_F(BattleRestoreTest, ARestoredSpotlightKeepsFacingItsSpot) {
  constexpr int kSpotlight = 9, kOldSpot = 5, kSpot = 6;
  GiveEffect(2, TowerEffectType::SPOTLIGHT, {7, 3});
  field.towers.push_back(Share(TowerRestoreData{
      .nid = kSpotlight, .libId = 2, .fieldPos = {3, 0}, .lastTargetNid = kWalker}));
  for (const int spot : {kSpot, kOldSpot}) {
    field.pathObjects.push_back(Share(PathObjectRestoreData{.nid = spot,
                                                            .ttl = 5,
                                                            .libId = 2,
                                                            .pathDistance = 1,
                                                            .pathObjectId = 1,
                                                            .ownerNid = kSpotlight}));
  }
  Load(true);
  EXPECT_EQ(Restored(kSpotlight).spotlight().currentTargetNid, kSpot);
  EXPECT_EQ(Restored(kTower).hasSpotlight(), false);
  Play(kFrame);
  EXPECT_EQ(Restored(kSpotlight).towerLastTarget().tid, Restored(kSpot).id().value);
}

// A tower beside a hyper brain whose change of tier is armed gains or loses its tier buff only
// once the master refreshes the board, after the change. A snapshot taken before that holds the
// tower as it stands, and so must the peer that loads it.
TEST_F(BattleRestoreTest, ATowerBesideAHyperBrainKeepsTheTierBuffOfTheSnapshot) {
  GiveEffect(2, TowerEffectType::TOWER_TIER_UP);
  constexpr int kBrain = 10;
  struct Case {
    bool buffed;
    std::uint16_t brainTier;
    std::uint16_t armedTier;
  };
  // Raised to 3, a brain would buff the tier-2 tower; lowered to 1, it would no longer.
  for (const Case& test : {Case{false, 1, 3}, Case{true, 3, 1}}) {
    SCOPED_TRACE(fmt::format("under the tier buff {}", test.buffed));
    const TowerEffectState state =
        test.buffed ? TowerEffectState::BUFF_TIER_UP : TowerEffectState{};
    field.towers = {Share(TowerRestoreData{.nid = kTower,
                                           .libId = 1,
                                           .tier = 2,
                                           .effectState = state,
                                           .hasTierBuff = test.buffed}),
                    Share(TowerRestoreData{.nid = kBrain,
                                           .libId = 2,
                                           .fieldPos = {1, 0},
                                           .tier = test.brainTier,
                                           .delayChangeTier = Share(TowerDelayChangeTierRestoreData{
                                               .delay = 0.5f, .tier = test.armedTier})})};
    Load(true);
    EXPECT_EQ(Restored(kTower).isUnderTierBuff(), test.buffed);
    EXPECT_EQ(Restored(kTower).towerEffectState().value, state);
    EXPECT_FALSE(Restored(kTower).hasTowerDelayChangeTier());
    EXPECT_EQ(Restored(kBrain).towerDelayChangeTier().tier, test.armedTier);
    game.DestroyAllEntities();
  }
}

// A rebound of a rebound outlives the shots it left. It is saved as a shot of the tower that fired
// the first, shown on the board while that tower stands, and comes back flying at its target.
TEST_F(BattleRestoreTest, ARestoredReboundFliesOnAtItsTarget) {
  constexpr int kRebound = 20, kSecondRebound = 21;
  Load(true);
  GameEntity& walker = Restored(kWalker);
  BulletExtension::CreateRebound(contexts, kRebound, Restored(kShot), &walker);
  BulletExtension::CreateRebound(contexts, kSecondRebound, Restored(kRebound), &walker);
  Restored(kShot).Destroy();
  Restored(kRebound).Destroy();
  EXPECT_FALSE(BoardPieces::Describe(contexts, Restored(kSecondRebound), true).empty());

  const Ref<FieldRestoreData> saved = BattleExtension::BattleRestoreSave(contexts)->player;
  ASSERT_EQ(saved->bullets.count(), 1);
  EXPECT_EQ(saved->bullets[0]->fromNid, kTower);
  field = *saved;
  game.DestroyAllEntities();
  Load(true);
  EXPECT_EQ(Restored(kSecondRebound).target().value, Restored(kWalker).id().value);
  EXPECT_FALSE(BoardPieces::Describe(contexts, Restored(kSecondRebound), true).empty());
  Play(3);
  EXPECT_FALSE(Rules::FindByNid(contexts, kSecondRebound)) << "it has landed";

  game.DestroyAllEntities();
  Load(true);
  Restored(kTower).Destroy();
  EXPECT_TRUE(BoardPieces::Describe(contexts, Restored(kSecondRebound), true).empty());
}

TEST_F(BattleRestoreTest, ImpossibleEntriesAreSkippedWhole) {
  const auto addTower = [&](TowerRestoreData tower) { field.towers.push_back(Share(tower)); };
  addTower({.nid = 10, .libId = 99, .fieldPos = {1, 0}});
  addTower({.nid = 11, .libId = 1, .fieldPos = {5, 0}});
  addTower({.nid = 12, .libId = 1});
  addTower({.nid = 13, .libId = 1, .fieldPos = {1, 0}, .tier = 7});
  addTower({.nid = kTower, .libId = 1, .fieldPos = {1, 0}});
  field.monsters.Insert(0, nullptr);
  field.monsters.push_back(Share(MonsterRestoreData{.nid = 14, .libId = 99}));
  field.monsters.push_back(Share(MonsterRestoreData{.nid = 15, .libId = 1, .logicIndex = 1}));
  field.pathObjects.push_back(Share(PathObjectRestoreData{.nid = 16, .libId = 1}));
  field.specialCells = {Share(SpecialCellRestoreData{.nid = 17, .libId = 99})};
  ExpectError errors("Battle snapshot");
  Load(true);
  EXPECT_EQ(errors.count(), 10);
  EXPECT_EQ(game.GetGroup(GameMatcher::AllOf(GameMatcher::Position)).count(), 5)
      << "with the board";
  EXPECT_EQ(Restored(kWalker).health().current, 40);
}

}  // namespace
}  // namespace qx
