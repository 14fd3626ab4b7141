/*
 * Checks what objects lying on the path do to monsters within their reach: when they strike, how
 * often, and how a lasting effect is taken back. Each test gives a tower an effect and a path
 * object, starts the battle, places the object at a distance along the path and steps the system.
 * Damage is read from the monster, and entering or leaving from its components and the events
 * sent. The last test runs as a client, where effects come by incoming events while the drift
 * along the path is worked out locally.
 */
#include "battle/combat/path_objects.h"

#include "battle/combat/attack_fixture.h"

namespace qx {
namespace {

using enum TowerEffectType;
using enum PathObjectLogicType;

class PathObjectTest : public AttackFixture {
 protected:
  GameEntity& Lay(const GameEntity& tower, float distance, float ttl = 100, bool special = false) {
    return *PathObjectExtension::CreatePathObject(contexts, &tower,
                                                  tower.tower().libBullet->pathObjectId, 0,
                                                  distance, ttl, false, special, true);
  }
  void Pass(float delta = 0.25f) { Step<PathObjectSystem>(delta); }
  int Releases() const {
    return std::ranges::count(Sent<PathObjectActivateData>(), false,
                              &PathObjectActivateData::activation);
  }
};

TEST_F(PathObjectTest, MineGoesOffOnceUnderTheFirstMonster) {
  GiveEffect(1, DRONE_MINE, {0, 0.25f, 0});
  GiveObject(1, SINGLE);
  Start();
  GameEntity& tower = Put(1, {0, 0});
  tower.ReplaceAttackDmgUp(1);
  const GameEntity& beyond = SpawnAt(5.6f);
  const GameEntity& first = SpawnAt(5.5f);
  const GameEntity& second = SpawnAt(5);
  Lay(tower, 5, 0, true);
  Pass();
  using enum NCommand;
  EXPECT_EQ(SentCommands(), (std::vector{PATH_OBJECT_CREATE, MONSTER_DAMAGE, PATH_OBJECT_ACTIVATE,
                                         PATH_OBJECT_DESTROY}));
  // A quarter of the monster's 1000 health plus the tower's 10 doubled by the damage bonus: 250 +
  // 20. The monster beyond is out of reach, and the one right on the mine is spared because it is
  // further back.
  EXPECT_EQ(Lost(first), 270);
  EXPECT_EQ(Lost(beyond) + Lost(second), 0);

  tower.ReplaceKillChanceUp(1);
  Lay(tower, 5);
  Pass();
  EXPECT_EQ(Lost(first), 1000);
}

TEST_F(PathObjectTest, ZonesHurtByTheirEffectAndFollowThoseWhoLeft) {
  const std::tuple<TowerEffectType, PathObjectLogicType, float, float> cases[] = {
      {THORN, DOT, 20, 40},
      {INFECT, DOT, 6, 12},
      {CYBER_WORM, DOT, 14, 28},
      {MEGA_LASER, MULTIPLE, 6, 6},
      {SPOTLIGHT, MULTIPLE, 20, 20}};
  for (int kind = 1; const auto& [effect, logic, atOnce, later] : cases) {
    GiveEffect(kind, effect, {1, 3, 5, 7});
    library->GetTower(kind)->critChance = Stat(1);
    GiveObject(kind++, logic);
  }
  Start();
  for (int kind = 1; const auto& [effect, logic, atOnce, later] : cases) {
    SCOPED_TRACE(EnumName(effect));
    GameEntity& monster = SpawnAt(kind * 1.5f);
    Lay(Put(kind, {kind - 1, 0}), kind * 1.5f);
    Pass();
    // Crit chance 1 and crit damage 2 double each strike: the attack of 10 to 20, the effect's
    // second stat from 3 to 6, its fourth from 7 to 14.
    EXPECT_EQ(Lost(monster), atOnce);
    EXPECT_EQ(monster.hasBurning(), effect == SPOTLIGHT);
    monster.ReplacePathDistance(0);
    Pass(0.5f);
    EXPECT_EQ(Lost(monster), atOnce);
    // Thorn alone leaves its monster outside the zone and must still hurt it. The others find
    // theirs back inside: a DOT zone strikes again, a MULTIPLE one does not strike the same
    // monster twice.
    monster.ReplacePathDistance(effect == THORN ? 0 : kind * 1.5f);
    Pass();
    EXPECT_EQ(Lost(monster), later);
    ++kind;
  }
}

TEST_F(PathObjectTest, EachWormTakesBackOnlyItsOwnSlow) {
  GiveEffect(1, CYBER_WORM, {0.25f, 0, 0, 0});
  GiveObject(1, MULTIPLE);
  Start();
  const GameEntity& tower = Put(1, {0, 0});
  GameEntity& monster = SpawnAt(5);
  GameEntity& behind = Lay(tower, 4.6f);
  Lay(tower, 5.4f);
  Pass();
  EXPECT_EQ(monster.wormHallEffect().value, 0.5f);

  // At 5.5 the monster has left the zone at 4.6 but not the one at 5.4. Its slow of 0.25 + 0.25
  // must lose one share, and only once, though the zone it left is also destroyed afterwards.
  monster.ReplacePathDistance(5.5f);
  Pass();
  Pass();
  PathObjectExtension::PathObjectDestroy(contexts, behind);
  EXPECT_EQ(monster.wormHallEffect().value, 0.25f);
  EXPECT_EQ(Releases(), 1);

  MonsterExtension::MonsterClear(contexts, monster);
  EXPECT_FALSE(monster.hasWormHallEffect());
  EXPECT_EQ(Releases(), 2);
  EXPECT_EQ(Sent<PathObjectDestroyData>().size(), 2u);
}

TEST_F(PathObjectTest, ShieldHoldsAndCronosTurnsBack) {
  GiveEffect(1, SHIELD, {0, 0});
  GiveEffect(1, CRONOS, {0, 0, 4, 0.5f});
  GiveObject(1, MULTIPLE);
  Start();
  GameEntity& plain = SpawnAt(5);
  GameEntity& boss = SpawnAt(5, 1000, kBoss);
  GameEntity& hasty = SpawnAt(5);
  // A sped-up monster escapes the stun, and a Cronos impact already running keeps its own timer of
  // 9. The boss below gets half of the 4 seconds, by the effect's fourth stat.
  hasty.AddAuraSpeedupSource(1, 1);
  hasty.AddCronosImpact(9);
  Lay(Put(1, {0, 0}), 5, 0.5f);
  Pass();
  EXPECT_TRUE(plain.isShieldStun());
  EXPECT_FALSE(hasty.isShieldStun());
  EXPECT_EQ(plain.cronosImpact().timer, 4);
  EXPECT_EQ(boss.cronosImpact().timer, 2);
  EXPECT_EQ(hasty.cronosImpact().timer, 9);
  Pass();
  EXPECT_FALSE(plain.isShieldStun());
  EXPECT_TRUE(All(GameMatcher::PathObject).empty());
}

TEST_F(PathObjectTest, ClientKeepsAnObjectUntilToldUnlessItDriftsOff) {
  GiveEffect(1, FACTORY, {0, 0, 0, 0.5f, 0.25f});
  const Ref<LibPathObject> lib = GiveObject(1, MULTIPLE);
  lib->moveSpeed = -1;
  StartAsClient();
  const int tower = Nid(Put(1, {0, 0}));
  const GameEntity& monster = SpawnAt(2);
  for (const auto [nid, owner] : {std::pair{50, tower}, {51, tower}, {52, 999}}) {
    PathObjectExtension::CreatePathObject(contexts, PathObjectCreateData{.pathObjectNid = nid,
                                                                         .distance = 2,
                                                                         .pathObjectId = lib->id,
                                                                         .player = true,
                                                                         .ownerTowerNid = owner});
  }
  Pass();
  EXPECT_EQ(All(GameMatcher::PathObject).count(), 2);
  EXPECT_FALSE(monster.hasFactoryDebuff());

  PathObjectExtension::PathObjectDestroy(contexts, PathObjectDestroyData{51});
  PathObjectExtension::PathObjectActivate(contexts, {50, 999, true});
  PathObjectExtension::PathObjectActivate(contexts, {50, Nid(monster), true});
  EXPECT_EQ(monster.factoryDebuff().slow, 0.25f);
  // Distance 2 lies at x = -3, and 1.5 seconds at speed -1 lead to -4.5. The next 0.75 seconds
  // pass the start of the path, so the object goes and releases the monster without an incoming
  // event.
  Step<PathObjectMoveSystem>(1.5f);
  EXPECT_NEAR(All(GameMatcher::PathObject)[0]->position().value.x, -4.5f, 1e-3f);
  Step<PathObjectMoveSystem>(0.75f);
  EXPECT_FALSE(monster.hasFactoryDebuff());
  EXPECT_EQ(SentCommands(), std::vector{NCommand::PATH_OBJECT_DESTROY});
}

}  // namespace
}  // namespace qx
