/*
 * Applies status effects and auras to monsters and checks their health, their effect flags and the
 * events sent. An extension call puts an effect on a monster, and the matching system then has to
 * be run by hand for time to pass, because Live drives the monster logic alone. Damage is decided
 * on the master and sent as events; some tests replay these on a client or turn the peer into one,
 * to show that both sides agree.
 */
#include "battle/combat/aura_systems.h"
#include "battle/combat/monster_fixture.h"
#include "battle/combat/status_effects.h"
#include "battle/combat/status_systems.h"
#include "data/restore/statistic_data.h"

namespace qx {
namespace {

using MonsterEffectsTest = MonsterFixture;
using enum MonsterEffectState;

TEST_F(MonsterEffectsTest, DamageTakesTheWorstWeaknessAndAClientReachesTheSameHealth) {
  Start();
  GameEntity& monster = Spawn();
  DefenseDownExtension::ApplyDefenseDown(contexts, monster, 0.25f);
  // Weaker than the 0.25 already in force, so it changes nothing and sends no event.
  DefenseDownExtension::ApplyDefenseDown(contexts, monster, 0.1f);
  EXPECT_EQ(Sent<MonsterDefenseDownData>().size(), 1u);
  Hit(monster, 8);
  monster.AddFactoryDebuff(0.5f, 0);
  monster.AddAuraAntiCrit(0.5f);
  // The weaknesses do not add up: the larger one, 0.5, turns 20 into 30. The aura then halves the
  // crit to 15, the invulnerable monster brings no event, and 999 is cut to the 45 left. The last
  // hit finds no health and sends nothing either.
  Hit(monster, 20);
  Hit(monster, 20, MonsterDamageFlags::CRIT);
  monster.SetInvulnerable(true);
  Hit(monster, 20);
  monster.SetInvulnerable(false);
  Hit(monster, 999);
  Hit(monster, 999);

  Contexts client;
  StartClient(client);
  MonsterExtension::MonsterSpawn(client, Sent<MonsterSpawnData>().at(0));
  EXPECT_THROW(MonsterExtension::MonsterSpawn(client, Sent<MonsterSpawnData>().at(0)), Error);
  std::vector<float> dealt;
  for (const MonsterDamageData& event : Sent<MonsterDamageData>()) {
    dealt.push_back(event.damage);
    // The client was never told of the weaknesses, so the damage in the event must already include
    // them.
    MonsterExtension::MonsterDamage(client, event);
  }
  EXPECT_EQ(dealt, (std::vector<float>{10, 30, 15, 45}));
  EXPECT_EQ(Rules::FindByNid(client, Nid(monster))->health().current, 0);
  EXPECT_EQ(Side::Statistic(contexts, true).damages, (List<float>{0, 100, 0, 0, 0}));
  EXPECT_EQ(Side::Statistic(client, true).damage, 0);
}

TEST_F(MonsterEffectsTest, EachTowersPoisonTicksInItsOwnPhaseUntilCleared) {
  Start();
  PoisonSystem system(contexts);
  GameEntity& monster = Spawn();
  PoisonExtension::ApplyPoison(contexts, monster, 7, 1, nullptr, true);
  Run(system, 0.5f);
  PoisonExtension::ApplyPoison(contexts, monster, 7, 2, nullptr, true);
  PoisonExtension::ApplyPoison(contexts, monster, 8, 10, nullptr, true);
  Run(system, 2.5f);
  // Source 7 keeps the beat that its first call began, so its new strength of 2 lands at 1, 2 and
  // 3 seconds. Source 8 begins at 0.5 and fits in two beats of 10.
  EXPECT_EQ(monster.health().current, 100 - 3 * 2 - 2 * 10);

  FrostExtension::ApplyFrost(contexts, monster, 0.1f, 1);
  DefenseDownExtension::ApplyDefenseDown(contexts, monster, 0.1f);
  InfectExtension::ApplyInfect(contexts, monster, &Put(1, {0, 0}));
  EXPECT_EQ(monster.monsterEffectState().value, POISON | FROST | DEFENSE_DOWN | INFICT);
  MonsterExtension::MonsterClear(contexts, monster);
  Run(system, 5);
  EXPECT_EQ(monster.health().current, 74);
  EXPECT_EQ(monster.monsterEffectState().value, NONE);
}

TEST_F(MonsterEffectsTest, AFullFrostListGivesUpItsLastWeakerStack) {
  Start();
  GameEntity& monster = Spawn();
  for (const float percent : {0.1f, 0.15f, 0.3f, 0.2f, 0.05f}) {
    FrostExtension::ApplyFrost(contexts, monster, percent, 3);
  }
  // Three stacks fill the list. The 0.2 replaces 0.15, the last one weaker than itself, and not
  // 0.1, the weakest. The 0.05 finds none weaker and is dropped.
  EXPECT_EQ(Sent<MonsterFrostData>().back().effectValues, (List<float>{0.1f, 0.2f, 0.3f}));
}

TEST_F(MonsterEffectsTest, OneStunForLifeAndTheLastHoldRestartsTheWalk) {
  Start();
  StunSystem stun(contexts);
  SleepSystem sleep(contexts);
  GameEntity& monster = Spawn();
  Live(1);
  StunExtension::ApplyStun(contexts, monster, 1);
  SleepStoneExtensions::ApplySleep(monster, 2);
  Run(stun, 1);
  // The stun is over but the sleep still holds the monster, so the walk must not restart yet.
  EXPECT_FALSE(monster.moveTrigger().value);
  EXPECT_EQ(monster.monsterEffectState().value, SLEEP);
  Live(1);
  Run(sleep, 2);
  EXPECT_TRUE(monster.moveTrigger().value);
  StunExtension::ApplyStun(contexts, monster, 1);
  Live(1);
  // One from before the holds and one from now: the second stun did not take, as the monster has
  // already had its one.
  EXPECT_NEAR(monster.pathDistance().value, 2, 1e-4);
}

TEST_F(MonsterEffectsTest, BurningNeedsASpotlightTower) {
  GiveEffect(1, TowerEffectType::SPOTLIGHT, {1, 1});
  Start();
  BurningSystem system(contexts);
  GameEntity& tower = Put(1, {0, 0});
  GameEntity& monster = Spawn();
  BurningExtension::ApplyBurning(contexts, monster, 7);
  Run(system, 1.5f);
  Run(system, 0.5f);
  // Two seconds cost a single burn of 7: the half second past the first beat does not bring the
  // next one forward.
  EXPECT_EQ(monster.health().current, 93);
  ProgressExtension::TowerDestroy(contexts, tower, true);
  Run(system, 0.5f);
  EXPECT_FALSE(monster.hasBurning());
  // The burn itself is gone but its flag stays in the effect state, so one cannot be read for the
  // other.
  EXPECT_TRUE(Shows(monster, BURNING));
}

constexpr float kStep = 1.0f / 30;

// At the game's own step, the beat runs only in battle: a boss announcement holds it.
TEST_F(MonsterEffectsTest, TheBurnBeatStandsStillWhileABossIsAnnounced) {
  GiveEffect(1, TowerEffectType::SPOTLIGHT, {1, 1});
  Start();
  BurningSystem system(contexts);
  Put(1, {0, 0});
  GameEntity& monster = Spawn();
  BurningExtension::ApplyBurning(contexts, monster, 7);
  // The frames played until the monster takes the next burn, at most `limit`.
  const auto stepsToBurn = [&](int limit) {
    const float health = monster.health().current;
    int steps = 0;
    while (steps < limit && monster.health().current == health) {
      Run(system, kStep);
      ++steps;
    }
    return steps;
  };
  for (int step = 0; step < 20; ++step) {
    Run(system, kStep);
  }
  contexts.global.ReplaceGameState(GameState::ANIMATION);
  // Getting the limit back together with unchanged health means that no burn came, though 60
  // frames would hold nearly two beats in battle.
  EXPECT_EQ(stepsToBurn(60), 60);
  EXPECT_EQ(monster.health().current, 100);
  contexts.global.ReplaceGameState(GameState::BATTLE);
  // The 20 frames before the announcement count towards the beat. Thirty steps of 1/30 may add up
  // to just under a second in floats, hence the leeway of one frame.
  const int first = 20 + stepsToBurn(60);
  EXPECT_GE(first, 30);
  EXPECT_LE(first, 31);
  EXPECT_EQ(stepsToBurn(60), first);
  EXPECT_EQ(monster.health().current, 86);
}

// A client that joined late in the battle, whose clock reads just short of a whole second, neither
// burns nor puts out: the master's damage and marks are all it follows.
TEST_F(MonsterEffectsTest, AClientLeavesTheBeatToTheMaster) {
  Start();
  GameEntity& monster = Spawn();
  BurningExtension::ApplyBurning(contexts, monster, 7);
  // Without a controller the peer acts as a client. No spotlight tower stands here, so a master
  // would put the burn out.
  contexts.network.ReplaceNetworkController(nullptr);
  progress.ReplaceBattleTime(99.9988f);
  BurningSystem system(contexts);
  // Drops what the set-up sent, so that an empty list at the end speaks for the system alone.
  sent.clear();
  for (int step = 0; step < 90; ++step) {
    Run(system, kStep);
  }
  EXPECT_TRUE(monster.hasBurning());
  EXPECT_TRUE(Shows(monster, BURNING));
  EXPECT_EQ(monster.health().current, 100);
  EXPECT_TRUE(sent.empty());
}

TEST_F(MonsterEffectsTest, ATeleportShakesOffTowersAndLowersItsOwnChance) {
  Start();
  GameEntity& tower = Put(1, {0, 0});
  GameEntity& monster = Spawn();
  Live(1);
  tower.ReplaceTowerLastTarget(monster.id().value, 3);
  // The first try takes the monster from 1 back to 0. The second is given the same chance and
  // sends nothing, because the first has lowered it.
  for (int hit = 0; hit < 2; ++hit) {
    TeleportExtension::TryApplyTeleport(contexts, monster, game.CreateEntity(), 1, 0);
  }
  EXPECT_EQ(Sent<MonsterTeleportData>().size(), 1u);
  EXPECT_EQ(monster.pathDistance().value, 0);
  EXPECT_EQ(tower.towerLastTarget().tid, kNoId);
}

TEST_F(MonsterEffectsTest, AnAuraKeepsItsFirstStrengthAndItsSide) {
  Start();
  AuraAntiCritSystem system(contexts);
  GameEntity& weak = Spawn();
  GameEntity& strong = Spawn();
  GameEntity& walker = Spawn();
  GameEntity& other = Spawn(kMonster, false);
  weak.AddAuraAntiCritSource(0.5f, 2);
  strong.AddAuraAntiCritSource(0.8f, 2);
  weak.ReplacePathDistance(5);
  strong.ReplacePathDistance(8);
  // Across the board from the weak one, within its radius.
  other.ReplacePathDistance(5);
  const struct {
    float distance, multiplier;
  } way[] = {{3, 0.5f}, {6.5f, 0.5f}, {9, 0.5f}, {0.5f, 0}, {10, 0.8f}};
  // The sources stand at 5 and 8 and reach 2. At 3 the walker is on the weak one's edge, which
  // counts, and gets 0.5. At 6.5 both reach it and at 9 the strong one alone, yet it keeps 0.5. At
  // 0.5 it is out of reach and loses the aura, so at 10 it takes 0.8 afresh.
  for (const auto& step : way) {
    walker.ReplacePathDistance(step.distance);
    Run(system, 1);
    EXPECT_EQ(walker.hasAuraAntiCrit() ? walker.auraAntiCrit().multiplier : 0, step.multiplier);
    EXPECT_EQ(Shows(walker, AURA_ANTI_CRIT), step.multiplier > 0);
  }
  EXPECT_FALSE(other.hasAuraAntiCrit());
}

// A client shows each monster a little off its path, at an offset that it draws for itself.
TEST_F(MonsterEffectsTest, AnAuraReachesAsFarOnEveryPeer) {
  Start();
  AuraSpeedupSystem system(contexts);
  GameEntity& source = Spawn();
  GameEntity& walker = Spawn();
  source.AddAuraSpeedupSource(2, 1.5f);
  source.ReplacePathDistance(3);
  source.ReplaceMoveDelta({0, 0.1f});
  // Exactly the radius of 2 from the source along the path. The offsets below move the shown
  // positions, and a reach measured between those would differ from peer to peer.
  walker.ReplacePathDistance(1);
  walker.ReplaceMoveDelta({-0.1f, -0.1f});
  for (GameEntity* monster : {&source, &walker}) {
    monster->ReplacePosition(Side::PathPoint(contexts, true, monster->pathDistance().value) +
                             monster->moveDelta().value);
  }
  Run(system, 1);
  EXPECT_TRUE(walker.hasAuraSpeedup());
}

TEST_F(MonsterEffectsTest, ALimitedLifeEndsWithoutAReward) {
  Start();
  MonsterDelayedDestroySystem system(contexts);
  Spawn().AddMonsterDelayedDestroy(0, 2);
  Run(system, 1);
  EXPECT_TRUE(Sent<MonsterDeathData>().empty());
  Run(system, 1);
  Live(0.5f);
  EXPECT_TRUE(game.GetGroup(GameMatcher::Monster).empty());
  // A kill would have added the 15 that a spawned monster is worth.
  EXPECT_EQ(Side::VitalPower(contexts, true), 100);
}

TEST_F(MonsterEffectsTest, AMonsterThatHasWalkedOffThePathIsNotTeleported) {
  Start();
  GameEntity& monster = MonsterExtension::CreateMonster(
      contexts, 900, library->GetMonster(kMonster), 10, 10, true, false, 10, 0);
  // The monster is already on its way out, so even a chance of 1 must not bring it back.
  monster.AddDeath(MonsterExtension::kDeathDelay);
  TeleportExtension::TryApplyTeleport(contexts, monster, game.CreateEntity(), 1, 1);
  EXPECT_TRUE(Sent<MonsterTeleportData>().empty());
}

}  // namespace
}  // namespace qx
