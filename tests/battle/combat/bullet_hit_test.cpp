/*
 * Fires tower shots at monsters and checks the health lost, the events sent and the objects left
 * on the path. Effects are given to a tower kind before Start; then towers are put, monsters
 * spawned, and Shoot carries a bullet through to its hit. A table covers the damage of one effect
 * at a time on a row of four monsters. The separate tests cover buffs, status effects and shots
 * that leave something behind, where the order of the calls matters.
 */
#include "battle/combat/attack_fixture.h"
#include "data/player/battle_side.h"

namespace qx {
namespace {

using enum TowerEffectType;
using Flags = MonsterDamageFlags;
using BulletHitTest = AttackFixture;

// A tower with attack 10 shoots at the first of four monsters with 1000 health. They stand 2 above
// it, and 1, 2 and 4 behind that one.
const struct HitCase {
  TowerEffectType effect;
  std::initializer_list<float> stats;
  // Places left out are 0 and are checked too. FIRE with {7, 2.5} gives 10 + 7 to the target, 7 to
  // those 1 and 2 behind, and nothing to the one 4 behind.
  std::array<float, 4> lost;
  // Some effects build on earlier shots: FINISHER with 0.995 takes 10 from full health, then finds
  // 990 of 1000, a share of 0.99, and the second shot takes the rest.
  int shots = 1;
  int tier = 0;
  bool special = false;
  bool boss = false;
} kHits[] = {
    {EVERY_N_SHOT_DMG, {2.5f, 100}, {220}, 4},
    {RANDOM_DMG, {5, 5}, {15}},
    {DISTANCE_DMG_UP, {4.5f, 29.5f}, {25}},
    {VP_DMG, {0.5f}, {60}},
    {BOSS_DOUBLE_DMG, {3}, {10}},
    {.effect = BOSS_DOUBLE_DMG, .stats = {3}, .lost = {30}, .boss = true},
    {TARGET_SHOT_NUM_DMG_MULL, {}, {60}, 3},
    {ELECTRO, {20, 9, 0, 0.5f, 0.25f}, {10, 10, 5}},
    {ELECTRO, {20, 1.5f, 0, 0.5f, 0.25f}, {10, 10}},
    {.effect = ALCHEMY_GUN, .stats = {3, 1.5f}, .lost = {30, 10}, .special = true, .boss = true},
    {FIRE, {7, 2.5f}, {17, 7, 7}},
    {DEFENSE_DOWN, {0.5f}, {15}},
    {HEADSHOT, {1}, {1000}},
    {.effect = HEADSHOT, .stats = {1}, .lost = {10}, .boss = true},
    {FINISHER, {0.5f, 0.995f}, {10}},
    {FINISHER, {0.5f, 0.995f}, {1000}, 2},
    {.effect = FINISHER, .stats = {0.5f, 0.995f}, .lost = {20}, .shots = 2, .boss = true},
    {.effect = ELECTROSHOCK, .stats = {7, 9}, .lost = {27, 7}, .tier = 1},
    {.effect = ELECTROSHOCK, .stats = {7, 2.5f}, .lost = {57, 7, 7}, .tier = 4},
    {.effect = HOLY_SWORD, .stats = {1, 0.5f, 0.25f}, .lost = {510}, .special = true},
    {.effect = HOLY_SWORD, .stats = {1, 0.5f, 0.25f}, .lost = {260}, .special = true, .boss = true},
    {THERMOPHASER, {0.5f, 0, 1}, {55}, 3},
    {.effect = MECH, .stats = {0, 1, 0.5f, 0, 0, 9}, .lost = {50}, .shots = 2, .special = true},
    {.effect = OCTOPOD, .stats = {0.25f, 0, 0, 1}, .lost = {260}, .special = true},
    {.effect = OCTOPOD, .stats = {0, 0, 0, 1, 1}, .lost = {1000}, .special = true},
};

class HitDamageTest : public AttackFixture, public testing::WithParamInterface<int> {};

TEST_P(HitDamageTest, IsAsWorkedOut) {
  const HitCase& hit = kHits[GetParam()];
  SCOPED_TRACE(EnumName(hit.effect));
  GiveEffect(1, hit.effect, hit.stats);
  Start();
  GameEntity& tower = Put(1, {2, 1}, hit.tier);
  GameEntity* monsters[] = {&SpawnAt(5, 1000, hit.boss ? kBoss : kMonster), &SpawnAt(4),
                            &SpawnAt(3), &SpawnAt(1)};
  for (int shot = 0; shot < hit.shots; ++shot) {
    Shoot(tower, *monsters[0], false, hit.special);
  }
  for (int place = 0; place < std::ssize(monsters); ++place) {
    EXPECT_NEAR(Lost(*monsters[place]), hit.lost[place], 1e-3f) << "monster " << place;
  }
}

INSTANTIATE_TEST_SUITE_P(, HitDamageTest, testing::Range<int>(0, std::size(kHits)));

TEST_F(BulletHitTest, BuffsMultiply) {
  Start();
  Side::Buffs(contexts, true) = {
      .CritDamageBuff = 0.5f, .TowerDamageBuff = 0.5f, .BossDamageBuff = 1};
  GameEntity& tower = Put(1, {0, 0});
  tower.ReplaceChainAttackPercent(1);
  tower.ReplaceAttackDmgUp(3);
  tower.ReplaceKillChanceUp(1);
  Shoot(tower, SpawnAt(5, 1000, kBoss), true);
  Shoot(tower, SpawnAt(5));
  const auto hits = Sent<MonsterDamageData>();
  ASSERT_EQ(hits.size(), 2u);
  // The attack of 10 becomes 600: 1.5 for the tower buff, 2 each for the boss buff and the chain,
  // 4 for an attack raised by 3, and 2.5 for a crit of 2 plus 0.5. The boss is spared by the kill
  // chance of 1; the plain monster takes its whole health as damage.
  EXPECT_EQ(hits[0].damage, 10 * 1.5f * 2 * 4 * 2.5f * 2);
  EXPECT_EQ(hits[0].flags & ~Flags::SPECIAL, Flags::MAIN | Flags::CRIT);
  EXPECT_EQ(hits[1].damage, 1000);
  EXPECT_EQ(hits[1].flags & ~Flags::SPECIAL, Flags::MAIN | Flags::INSTANT_KILL);
}

TEST_F(BulletHitTest, StatusEffectsAreSentInOrderAndAurasWardOffSome) {
  for (const TowerEffectType effect : {POISON, STUN, FROST, DEFENSE_DOWN, TELEPORT, INFECT}) {
    GiveEffect(1, effect, {1, 1});
  }
  GiveEffect(2, FINISHER, {1, 1});
  Start();
  GameEntity& tower = Put(1, {0, 0});
  Shoot(tower, SpawnAt(5));
  using enum NCommand;
  // The effects go out ahead of the damage of the same shot, in the order in which the tower got
  // them.
  EXPECT_EQ(SentCommands(),
            (std::vector{TOWER_ATTACK, MONSTER_POISON, MONSTER_STUN, MONSTER_FROST,
                         MONSTER_DEFENSE_DOWN, MONSTER_TELEPORT, MONSTER_INFECT, MONSTER_DAMAGE}));

  GameEntity& warded = SpawnAt(5);
  warded.AddAuraSpeedupSource(1, 1);
  warded.SetAuraInstakillImmumity(true);
  Shoot(Put(2, {1, 0}), warded);
  // The immunity leaves the FINISHER its plain 10 damage.
  EXPECT_EQ(Lost(warded), 10);
  Shoot(tower, warded);
  EXPECT_FALSE(warded.hasStun() || warded.hasFrost());
}

TEST_F(BulletHitTest, OctopodReboundsToTheNextBehind) {
  GiveEffect(1, OCTOPOD, {0, 1, 0, 1});
  Start();
  const GameEntity& ahead = SpawnAt(7);
  GameEntity& target = SpawnAt(5);
  const GameEntity& behind = SpawnAt(3);
  Shoot(Put(1, {0, 0}), target, true, true);
  // The first landing creates the rebound bullet, so it takes a second one to hit. The rebound
  // keeps the crit: 10 doubled is 20.
  Land();
  const auto shots = Sent<TowerAttackData>();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[1].ownerNid, shots[0].bulletNid);
  EXPECT_EQ(Lost(ahead), 0);
  EXPECT_EQ(Lost(behind), 20);
}

TEST_F(BulletHitTest, NuclearBlastSparesPartOfABoss) {
  GiveEffect(1, NUCLEAR, {0.25f, 1.5f});
  library->GetTower(1)->specialBulletId = AddBullet(BulletType::TO_POINT)->id;
  Start();
  const GameEntity& near = SpawnAt(6);
  const GameEntity& boss = SpawnAt(4, 1000, kBoss);
  const GameEntity& far = SpawnAt(3);
  // The blast is centred at 5 and reaches 1.5, so 6 and 4 lie inside and 3 outside. The boss loses
  // 0.25 of its 1000 health instead of all of it.
  TowerExtension::TowerAttackPath(contexts, Put(1, {0, 0}), 5, 0, false, true, 0, false);
  Land();
  EXPECT_EQ(Lost(near), 1000);
  EXPECT_EQ(Lost(boss), 250);
  EXPECT_EQ(Lost(far), 0);
}

TEST_F(BulletHitTest, MegaLaserLaysOneShotBeforeEachPeriod) {
  GiveEffect(1, MEGA_LASER, {2, 0, 3.9f});
  GiveObject(1, PathObjectLogicType::MULTIPLE);
  Start();
  GameEntity& tower = Put(1, {0, 0});
  GameEntity& monster = SpawnAt(5);
  // The period of 3.9 works as 3, so an object comes with shots 2 and 5, one ahead of 3 and 6.
  for (const int laid : {0, 1, 1, 1, 2}) {
    Shoot(tower, monster);
    EXPECT_EQ(All(GameMatcher::PathObject).count(), laid);
  }
}

TEST_F(BulletHitTest, SpotlightEndsItsOldSpotAndLaysNoneWithoutItsTower) {
  GiveEffect(1, SPOTLIGHT, {1, 4});
  GiveObject(1, PathObjectLogicType::MULTIPLE);
  Start();
  GameEntity& tower = Put(1, {0, 0});
  GameEntity& monster = SpawnAt(5);
  Shoot(tower, monster);
  Shoot(tower, monster);
  const auto spots = All(GameMatcher::PathObject);
  // The new spot sets the old one's remaining time to 0 and does not remove it, so both are still
  // in the group.
  EXPECT_EQ(spots[0]->pathObjectTtl().value, 0);
  EXPECT_EQ(spots[1]->pathObjectTtl().value, 4);
  EXPECT_EQ(tower.spotlight().currentTargetNid, Nid(*spots[1]));

  // Fired without landing, so that the tower is gone while its bullet flies. The hit still counts
  // as the third of 10, but no third spot appears.
  TowerExtension::TowerAttack(contexts, tower, monster, 0, false, false);
  ProgressExtension::TowerDestroy(contexts, tower, true);
  Land();
  EXPECT_EQ(All(GameMatcher::PathObject).count(), 2);
  EXPECT_EQ(Lost(monster), 30);
}

}  // namespace
}  // namespace qx
