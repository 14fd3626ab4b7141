/*
 * Checks the tower skills that run on timers of their own. Each test gives towers an effect with
 * small stats, sets them on a side and steps single systems by hand. Results land in three places:
 * components of the tower or monster, values held for a whole side, and sent events. Several tests
 * switch the battle type to co-op halfway, since a skill that touches one side in PvP may then
 * reach both, or help where it used to hinder.
 */
#include "battle/combat/skill_systems.h"

#include "battle/combat/attack_fixture.h"
#include "battle/core/tower_update_sysyem.h"

namespace qx {
namespace {

using enum TowerEffectType;
using SkillTest = AttackFixture;

bool Marked(const GameEntity& tower, TowerEffectState effect) {
  return HasFlag(tower.towerEffectState().value, effect);
}

TEST_F(SkillTest, WindAndTyphoonGoThroughTheirPhases) {
  GiveEffect(1, WIND, {0, 1, 2});
  GiveEffect(1, TYPHOON, {0, 1, 2, 3});
  Start();
  const GameEntity& tower = Put(1, {0, 0});
  // Each row is the state after one more second. Wind idles for 2 seconds and blows for 1; Typhoon
  // idles for 3, then spends 1 second in step 1 and 2 seconds in step 2.
  const std::pair<bool, int> bySecond[] = {{false, 0}, {true, 0}, {false, 1},
                                           {false, 2}, {true, 2}, {false, 0}};
  for (const auto [wind, step] : bySecond) {
    Step<WindSystem>(1);
    Step<TyphoonSystem>(1);
    EXPECT_EQ(tower.wind().active, wind);
    EXPECT_EQ(Marked(tower, TowerEffectState::WIND), wind);
    EXPECT_EQ(tower.typhoon().step, step);
    EXPECT_EQ(Marked(tower, TowerEffectState::TYPHOON), step > 0);
  }
  EXPECT_EQ(tower.towerActive().index, -1);
}

// The burst's light goes out in the step that spends the last of its time, not a step later.
TEST_F(SkillTest, AnExtraTerrestrialBurstEndsInTheStepThatSpendsItsTimer) {
  Start();
  GameEntity& tower = Put(1, {0, 0});
  tower.ReplaceExtraTerrestrial(0.5f);
  Step<TowerUpdateSysyem>(0.25f);
  EXPECT_TRUE(tower.towerActive().value);
  Step<TowerUpdateSysyem>(0.25f);
  EXPECT_FALSE(tower.towerActive().value);
  Step<TowerUpdateSysyem>(0.25f);
  EXPECT_FALSE(tower.towerActive().value);
}

TEST_F(SkillTest, SnowstormsAddUpUnderTheLastCap) {
  GiveEffect(1, SNOWSTORM, {0.125f, 1, 3, 2});
  GiveEffect(2, SNOWSTORM, {0, 0.25f, 3, 2});
  Start();
  Put(1, {0, 0});
  Put(1, {1, 0}, 2);
  Put(2, {0, 0}, 0, false);
  const GameEntity& own = SpawnAt(5);
  const GameEntity& other = SpawnAt(5, 1000, kMonster, false);
  Step<SnowstormSystem>(1);
  EXPECT_EQ(Side::SnowstormPercent(contexts, true), 0);
  Step<SnowstormSystem>(1);
  // The first stat counts once per tier, tier 0 included: 0.125 x 1 + 0.125 x 3. In co-op the
  // other side's tower joins in, and its cap of 0.25 holds the sum down.
  EXPECT_EQ(Side::SnowstormPercent(contexts, true), 0.5f);
  EXPECT_TRUE(Shows(own, MonsterEffectState::STORM));
  EXPECT_FALSE(Shows(other, MonsterEffectState::STORM));

  battle->type = BattleType::COOP;
  Step<SnowstormSystem>(1);
  EXPECT_EQ(Side::SnowstormPercent(contexts, true), 0.25f);
  EXPECT_TRUE(Shows(other, MonsterEffectState::STORM));
  Step<SnowstormSystem>(2);
  EXPECT_FALSE(Shows(own, MonsterEffectState::STORM));
}

TEST_F(SkillTest, FlowAndTimeWarpActOnTheOtherSide) {
  GiveEffect(1, FLOW, {0.25f, 0.5f});
  GiveEffect(1, ATTACK_SPEED_DOWN, {0.125f});
  Start();
  const GameEntity& source = Put(1, {0, 0}, 2);
  const GameEntity& lower = Put(2, {0, 0}, 1, false);
  Step<FlowSystem>(1);
  Step<AttackSpeedDownSystem>(1);
  EXPECT_EQ(Side::FlowPercent(contexts, false), 0.75f);
  EXPECT_EQ(Side::FlowPercent(contexts, true), 0);
  // Slowing needs a tower of the same tier on the other side, and the only one there is tier 1
  // against the source's 2.
  EXPECT_FALSE(source.towerActive().value);

  const GameEntity& peer = Put(2, {1, 0}, 2, false);
  Step<AttackSpeedDownSystem>(1);
  EXPECT_EQ(Side::AttackSpeedDown(contexts, false)[2], 0.125f);
  EXPECT_TRUE(source.towerActive().value);
  EXPECT_TRUE(Marked(peer, TowerEffectState::TIME_DOWN));
  EXPECT_FALSE(Marked(lower, TowerEffectState::TIME_DOWN));

  battle->type = BattleType::COOP;
  Step<FlowSystem>(1);
  Step<AttackSpeedDownSystem>(1);
  EXPECT_EQ(Side::FlowPercent(contexts, false), 0.5f);
  EXPECT_TRUE(Marked(peer, TowerEffectState::TIME_UP));
}

TEST_F(SkillTest, RandomTransformRaisesAllButTheTopTier) {
  GiveEffect(1, RANDOM_TRANSFORM, {2.5f});
  Start();
  Put(1, {0, 0}, 1);
  Put(1, {1, 0}, 6);
  Put(1, {2, 0}).SetSilence(true);
  Step<RandomTransformSystem>(1.5f);
  EXPECT_TRUE(sent.empty());
  // The period of 2.5 counts as 2 whole seconds, so the change comes here. The silenced tower
  // takes no part.
  Step<RandomTransformSystem>(0.5f);
  EXPECT_EQ(Sent<TowerChangeTypeData>().size(), 2u);
  EXPECT_EQ(At({0, 0})->tier().value, 2);
  EXPECT_EQ(At({1, 0})->tier().value, 6);
}

TEST_F(SkillTest, SoundWaveHurtsItsOwnSideWithinReach) {
  GiveEffect(1, SOUNDER, {1, 2.5f, 7});
  Start();
  const GameEntity& tower = Put(1, {2, 1}, 0, false);
  const GameEntity& near = SpawnAt(5, 1000, kMonster, false);
  const GameEntity& far = SpawnAt(1, 1000, kMonster, false);
  GameEntity& foreign = SpawnAt(5);
  foreign.ReplacePosition(tower.position().value);
  Step<SoundWavesSystem>(5);
  // Five seconds pass in one step, yet the wave strikes once; the next strike needs no more time,
  // as the step of 0 below shows.
  EXPECT_EQ(Lost(near), 7);
  EXPECT_EQ(Lost(far) + Lost(foreign), 0);
  battle->type = BattleType::COOP;
  Step<SoundWavesSystem>(0);
  EXPECT_EQ(Lost(foreign), 7);
}

TEST_F(SkillTest, CastsPutOffTheNextShotAndOnlyCronosHeedsSilence) {
  GiveEffect(1, CYBER_WORM, {0, 1, 3});
  GiveEffect(2, SHIELD, {4, 1});
  GiveEffect(3, CRONOS, {5, 1});
  GiveObject(1, PathObjectLogicType::DOT);
  Start();
  for (const int kind : {1, 2, 3}) {
    Put(kind, {kind, 0}).SetSilence(true);
  }
  const GameEntity& cronos = Put(3, {0, 0});
  GameEntity& monster = SpawnAt(5);
  monster.AddCronosImpact(1);
  Step<CyberwormSystem>(1);
  Step<ShieldSystem>(1);
  Step<CronosSystem>(1);
  EXPECT_EQ(Sent<PathObjectCreateData>().at(0).pathObjectTtl, 3);
  const auto casts = Sent<TowerAttackPathData>();
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[0].pathObjectTtl, 4);
  EXPECT_EQ(casts[1].pathObjectTtl, 5);
  // Cooldown counts up towards the delay, so -2 holds back the next shot by two seconds more.
  EXPECT_EQ(cronos.cooldown().value, -2);
  EXPECT_EQ(At({1, 0})->cooldown().value, -2);

  Step<CronosImpactSystem>(1);
  EXPECT_TRUE(monster.hasCronosImpact());
  // The impact is removed by the step after the one that uses up its timer.
  Step<CronosImpactSystem>(0);
  EXPECT_FALSE(monster.hasCronosImpact());
}

TEST_F(SkillTest, VitalPowerComesWithEachFullPeriod) {
  GiveEffect(1, VP_GENERATE, {2.5f, 1});
  GiveEffect(2, VP_ABSORBE, {10, 1});
  GiveEffect(3, VP_GENERATE, {1, 0});
  Start();
  Put(1, {0, 0});
  GameEntity& drainer = Put(2, {1, 0});
  Step<VpGenerateSystem>(3.5f);
  Step<VpAbsorbeSystem>(3.5f);
  // Three full periods fit in 3.5 seconds and each pays 2, the whole part of 2.5: 100 + 6. The
  // drainer has no target yet and earns nothing; once it has one, the period that ends at 4
  // seconds pays 10.
  EXPECT_EQ(Side::VitalPower(contexts, true), 106);
  TowerExtension::TowerLastTarget(contexts, drainer, &SpawnAt(5), 0);
  Step<VpAbsorbeSystem>(0.5f);
  EXPECT_EQ(Side::VitalPower(contexts, true), 116);

  Put(3, {2, 0});
  // A period of 0 is refused even in a step of no length.
  EXPECT_THROW(Step<VpGenerateSystem>(0), Error);
}

}  // namespace
}  // namespace qx
