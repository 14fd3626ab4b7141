/*
 * Checks the way from a tower's cooldown to a bullet that lands: when a tower may shoot, whom it
 * picks, which marks the shot carries, and how the bullet flies and strikes. Firing clears the
 * recorded events and steps the attack system once, so the shots read back belong to that step
 * alone. Monsters get network ids from 1 in the order they appear, which lets target lists be
 * written as plain numbers. A client takes its shots from events, and its bullets do no damage.
 */
#include "battle/combat/attack_fixture.h"
#include "battle/combat/tower_attack_systems.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Target = TowerTargetType;

class TowerAttackTest : public AttackFixture {
 protected:
  // The network ids of what the towers shoot at in this time.
  std::vector<int> Fire(float seconds = 1) {
    sent.clear();
    Step<TowerAttackSystem>(seconds);
    std::vector<int> targets;
    for (const TowerAttackData& shot : Sent<TowerAttackData>()) {
      targets.push_back(shot.targetNid);
    }
    return targets;
  }
  float Delay(const GameEntity& tower) {
    return TowerAttackSystem::TowerAttackDelay(contexts, tower);
  }
};

TEST_F(TowerAttackTest, CooldownCarriesOverAndDrainsInSilence) {
  library->GetTower(1)->attackDelay = Stat(0.2f);
  library->GetTower(2)->attackDelay = Stat(0);
  Start();
  GameEntity& tower = Put(1, {0, 0});
  Put(2, {1, 0});
  SpawnAt(5);
  // Half a second holds two delays of 0.2, yet each tower shoots once in a step, and the remaining
  // 0.1 is carried over.
  EXPECT_EQ(Fire(0.5f).size(), 2u);
  EXPECT_NEAR(tower.cooldown().value, 0.1f, 1e-6f);
  EXPECT_FALSE(tower.hasAttackTrigger());

  tower.SetSilence(true);
  EXPECT_TRUE(Fire(1).empty());
  tower.SetSilence(false);
  // Had the silence let time mount up, the tower would hold 1.1 seconds by now and shoot at once.
  EXPECT_TRUE(Fire(0.05f).empty());
}

TEST_F(TowerAttackTest, DelayFollowsPhasesAndSpeedBonuses) {
  GiveEffect(2, WIND, {0.6f, 1, 1});
  GiveEffect(2, TYPHOON, {0.3f, 1, 1, 1});
  GiveEffect(3, TARGET_TIME_ATTACK_SPEED_UP, {2, 4});
  GiveEffect(4, MECH, {0.25f});
  GiveEffect(4, ATTACK_SPEED_UP_SELF, {0.75f});
  GiveEffect(5, OCTOPOD, {0, 0, 2, 3});
  Start();
  GameEntity& windy = Put(2, {1, 0}, 2);
  EXPECT_EQ(Delay(windy), 1);
  windy.wind().active = true;
  // At tier 2 the stat is divided by 3: 0.6 / 3 with wind, and 0.3 / 3 once Typhoon, which goes
  // before wind, is in a step.
  EXPECT_FLOAT_EQ(Delay(windy), 0.2f);
  windy.typhoon().step = 1;
  EXPECT_FLOAT_EQ(Delay(windy), 0.1f);

  GameEntity& patient = Put(3, {2, 0});
  patient.ReplaceTowerLastTarget(kNoId, 8);
  progress.ReplaceBattleTime(10);
  EXPECT_EQ(Delay(patient), 0.5f);
  EXPECT_EQ(Delay(Put(4, {3, 0})), 0.5f);
  EXPECT_EQ(Delay(Put(5, {4, 0}, 1)), 1);
  // Tier 2 reaches the effect's third stat, so its fourth, 3, replaces the delay; at tier 1 the
  // tower still keeps its own.
  EXPECT_EQ(Delay(Put(5, {4, 1}, 2)), 3);

  GameEntity& plain = Put(1, {0, 0});
  Side::AttackSpeedDown(contexts, true)[0] = 0.5f;
  EXPECT_EQ(Delay(plain), 1.5f);
  battle->type = BattleType::COOP;
  // What slows a tower in PvP speeds it up in co-op: 1 x 1.5 becomes 1 / 1.5.
  EXPECT_FLOAT_EQ(Delay(plain), 1 / 1.5f);
  plain.ReplaceAttackSpeedUp(1);
  plain.ReplaceCyberBannerBoost(2, 0);
  plain.ReplaceCellSpeedUp(0.5f);
  // Not all bonuses add up: 1 + 0.5 + 1 + 2 + 0.5 would be 5 and give 0.2. A delay of 0.25 fits a
  // divisor of 4, in which only the larger of 1 and 2 counts.
  EXPECT_EQ(Delay(plain), 0.25f);
  plain.ReplaceCellSpeedUp(1000);
  EXPECT_EQ(Delay(plain), 0.01f);
}

TEST_F(TowerAttackTest, ChoosesTargetsByType) {
  // The third stat, 7, lies above the tiers used here, so the delay stays at 1. The number of
  // targets is the tier plus one, as far as there are monsters.
  GiveEffect(1, OCTOPOD, {0, 0, 7, 1});
  Start();
  GameEntity& tower = Put(1, {0, 0});
  for (const auto [distance, health] : {std::pair{8, 30}, {8, 10}, {5, 40}, {2, 20}}) {
    SpawnAt(distance, health);
  }
  const std::tuple<Target, int, std::vector<int>> cases[] = {
      {Target::FRONT, 0, {1}},
      {Target::LAST, 0, {4}},
      {Target::STRONG, 0, {3}},
      {Target::NONE, 0, {}},
      {Target::FRONT, 1, {1, 2}},
      {Target::LAST, 1, {3, 4}},
      // Not the two strongest: 40 has displaced 30, the first that it beat.
      {Target::STRONG, 1, {3, 4}}};
  for (const auto& [type, tier, expected] : cases) {
    library->GetTower(1)->targetType = type;
    tower.ReplaceTier(tier);
    EXPECT_EQ(Fire(), expected) << EnumName(type) << " at tier " << tier;
  }

  library->GetTower(1)->targetType = Target::RANDOM;
  tower.ReplaceTier(5);
  // Tier 5 asks for six targets; the four monsters are each taken once, in random order, hence the
  // sort.
  std::vector<int> everyone = Fire();
  std::ranges::sort(everyone);
  EXPECT_EQ(everyone, (std::vector{1, 2, 3, 4}));
  Rules::FindByNid(contexts, 4)->SetPriorityTarget(true);
  EXPECT_EQ(Fire(), std::vector{4});
}

TEST_F(TowerAttackTest, DrainersKeepTheirOwnMonsterAndInfectersSeekTheHealthy) {
  GiveEffect(1, VP_ABSORBE, {1, 1});
  GiveEffect(2, INFECT, {1, 1});
  Start();
  Put(1, {0, 0});
  Put(1, {1, 0});
  Put(2, {2, 0});
  GameEntity& first = SpawnAt(5);
  first.AddInfect(0);
  SpawnAt(3);
  // The second drainer avoids the monster that the first one holds, and the infecter passes over
  // the one already infected.
  EXPECT_EQ(Fire(), (std::vector{1, 2, 2}));
  EXPECT_EQ(Sent<MonsterVpAbsorbeData>().size(), 2u);

  const int newcomer = Nid(SpawnAt(9));
  EXPECT_EQ(Fire(), (std::vector{1, 2, newcomer}));
  first.AddDeath(1);
  EXPECT_EQ(Fire(), (std::vector{newcomer, 2, newcomer}));
}

TEST_F(TowerAttackTest, SkillsDecideCritAndSpecial) {
  GiveEffect(1, HOLY_SWORD, {1});
  GiveEffect(2, TYPHOON, {1});
  GiveEffect(3, EXTRATERRESTRIAL, {5});
  GiveEffect(4, ALCHEMY_GUN);
  library->GetTower(1)->critChance = Stat(1);
  library->GetTower(5)->critChance = Stat(0.25f);
  Start();
  for (int kind = 1; kind <= kDeckSize; ++kind) {
    Put(kind, {kind - 1, 0});
  }
  At({1, 0})->typhoon().step = 2;
  At({2, 0})->ReplaceExtraTerrestrial(1);
  At({4, 0})->ReplaceCritChanceUp(0.75f);
  SpawnAt(5).AddPoison({});
  const auto marks = [&] {
    Fire();
    std::string text;
    for (const TowerAttackData& shot : Sent<TowerAttackData>()) {
      text += {shot.crit ? 'C' : '-', shot.special ? 'S' : '-', ' '};
    }
    return text;
  };
  // C is a critical shot, S a special one. The holy sword's special shot takes the place of a
  // certain crit, while the burst gives both; tower 5 reaches a chance of 0.25 + 0.75 = 1.
  EXPECT_EQ(marks(), "-S C- CS -S C- ");
  game.SetNoCritMode(true);
  EXPECT_EQ(marks(), "-S -- -S -S -- ");
}

TEST_F(TowerAttackTest, FactoryLeavesWhatTheBattleTypeAllows) {
  GiveEffect(1, FACTORY, {4, 9, 1, 0, 0});
  GiveObject(1, PathObjectLogicType::MULTIPLE, BulletType::TO_POINT);
  library->bullets.back()->monsterId = kMonster;
  Start();
  GameEntity& tower = Put(1, {0, 0});
  using enum BattleType;
  const std::tuple<BattleType, bool, std::size_t, std::size_t> cases[] = {
      {PVP, false, 1, 0},
      {CLAN_WAR_DUEL, false, 1, 1},
      {COOP, true, 0, 1},
      {CLAN_WAR_SIEGE, true, 0, 0}};
  for (const auto& [type, ownPath, monsters, objects] : cases) {
    SCOPED_TRACE(EnumName(type));
    battle->type = type;
    // Otherwise the nine seconds set by the last shot would keep the next case from firing its
    // factory bullet.
    tower.factoryTower().timer = 0;
    Fire();
    EXPECT_EQ(tower.factoryTower().timer, 9);
    EXPECT_EQ(All(GameMatcher::Bullet)[0]->isPlayer(), ownPath);
    Land();
    EXPECT_EQ(Sent<MonsterSpawnData>().size(), monsters);
    EXPECT_EQ(Sent<PathObjectCreateData>().size(), objects);
  }
  EXPECT_EQ(All(GameMatcher::Monster)[0]->monsterDelayedDestroy().delay, 4);
}

TEST_F(TowerAttackTest, ClientShootsOnlyByEventsAndFollowsItsTarget) {
  GiveEffect(2, FACTORY, {4, 9, 1});
  library->GetTower(1)->trackTarget = true;
  library->GetMonster(kMonster)->height = 3;
  library->GetBullet(kBullet)->delay = 0.5f;
  StartAsClient();
  GameEntity& tower = Put(1, {2, 1});
  GameEntity& monster = SpawnAt(7);
  EXPECT_TRUE(Fire(5).empty());

  // An unknown owner is passed over without an error; the call that throws leaves no second bullet
  // behind.
  TowerExtension::TowerAttack(contexts, TowerAttackData{50, 999, Nid(monster)});
  TowerExtension::TowerAttack(contexts, TowerAttackData{50, Nid(tower), Nid(monster), 2});
  EXPECT_THROW(TowerExtension::TowerAttack(contexts, TowerAttackData{50, Nid(tower), Nid(monster)}),
               Error);
  ASSERT_EQ(All(GameMatcher::Bullet).count(), 1);
  EXPECT_EQ(All(GameMatcher::Bullet)[0]->delay().value, 0.25f);
  Fire();
  Step<TrackTargetSystem>(0);
  EXPECT_NEAR(tower.attackRotation().value, 315, 0.01f);
  EXPECT_NEAR(tower.trackTarget().pos.x, 2, 1e-4f);
  EXPECT_EQ(tower.trackTarget().height, 1.5f);
  Land();
  EXPECT_TRUE(All(GameMatcher::Bullet).empty());
  EXPECT_EQ(Lost(monster), 0);

  monster.AddDeath(1);
  Step<TrackTargetSystem>(0);
  EXPECT_EQ(tower.trackTarget().pos, Vec2{});
  // The distance of 99 is cut to the path's length of 10, and the bullet heads for the other
  // side's path.
  TowerExtension::TowerAttackPath(
      contexts,
      {.bulletNid = 51, .ownerNid = Nid(Put(2, {0, 0})), .special = true, .pathDistance = 99});
  const GameEntity& crossing = *Rules::FindByNid(contexts, 51);
  EXPECT_TRUE(crossing.isEnemy());
  EXPECT_EQ(crossing.toPosition().value, Side::PathPoint(contexts, false, 10));
}

TEST_F(TowerAttackTest, BulletWaitsFliesAndDiesWithItsTarget) {
  library->GetBullet(kBullet)->delay = 0.25f;
  Start();
  GameEntity& tower = Put(1, {2, 1});
  GameEntity& monster = SpawnAt(5);
  TowerExtension::TowerAttack(contexts, tower, monster, 0, false, false);
  const GameEntity& bullet = *All(GameMatcher::Bullet)[0];
  // The first quarter second is spent waiting. The way is 2 units at speed 10, so 0.1 seconds
  // cover half of it, and 0.15 more would overshoot but stop at 1.
  for (const auto [delta, share] : {std::pair{0.25f, 0.0f}, {0.1f, 0.5f}, {0.15f, 1.0f}}) {
    EXPECT_FALSE(bullet.isBulletDamage());
    Step<BulletMoveSystem>(delta);
    EXPECT_NEAR(bullet.moveDistance().value, share, 1e-4f);
  }
  EXPECT_TRUE(bullet.isBulletDamage());

  monster.ReplacePosition(tower.position().value);
  Step<BulletMoveSystem>(1);
  EXPECT_EQ(bullet.moveDistance().value, 1);

  TowerExtension::TowerAttack(contexts, tower, monster, 0, false, false);
  monster.Destroy();
  Land();
  EXPECT_TRUE(All(GameMatcher::Bullet).empty());
  EXPECT_TRUE(Sent<MonsterDamageData>().empty());
}

TEST_F(TowerAttackTest, BeamHitsOnceAndLingers) {
  library->GetBullet(kBullet)->type = BulletType::STATIC;
  library->GetBullet(kBullet)->duration = 0.5f;
  Start();
  GameEntity& monster = SpawnAt(5);
  Shoot(Put(1, {0, 0}), monster);
  Land();
  // The beam stays for its half second after landing; the next attack step must end it without
  // striking again.
  EXPECT_EQ(All(GameMatcher::Bullet).count(), 1);
  Step<BulletAttackSystem>(0.5f);
  EXPECT_TRUE(All(GameMatcher::Bullet).empty());
  EXPECT_EQ(Lost(monster), 10);
}

}  // namespace
}  // namespace qx
