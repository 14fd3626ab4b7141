/*
 * Checks how waves spawn monsters, end and hand over to bosses in PvP, co-op and siege battles. A
 * test changes the library records before the battle starts, steps the wave system through chosen
 * lengths of time, then reads the recorded network events and the wave progress. The events pile
 * up over a whole test, so the health lists hold every spawn since the start. Expected numbers
 * rest on the fixture's two ten-second waves, with spawns at 0 and 5 seconds and 100 starting
 * health.
 */
#include "battle/combat/monster_fixture.h"
#include "battle/combat/monster_wave_system.h"
#include "data/battle/lib_defender.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"

namespace qx {
namespace {

class WavesTest : public MonsterFixture {
 protected:
  // One frame for each step, as if the clients answered every announcement at once.
  void Advance(std::initializer_list<float> steps) {
    for (const float step : steps) {
      Run(waves, step);
      // A boss announcement leaves the game in ANIMATION, so the state is put back to let the next
      // step run as battle.
      contexts.global.ReplaceGameState(GameState::BATTLE);
    }
  }
  void ClearBoard() {
    for (GameEntity& monster : game.GetGroup(GameMatcher::Monster)) {
      monster.Destroy();
    }
  }
  std::vector<float> SpawnedHealth(bool player = true) const {
    std::vector<float> health;
    for (const MonsterSpawnData& spawn : Sent<MonsterSpawnData>()) {
      if (spawn.player == player) {
        health.push_back(spawn.health);
      }
    }
    return health;
  }

  MonsterWaveSystem waves{contexts};
};

TEST_F(WavesTest, PvpHealthGrowsAndTheBossAbsorbsItsSide) {
  battle->waves[0]->duration = 25;
  battle->waves[0]->spawns[1]->time = 10;
  battle->waves[0]->pvpHealthStepInc = 5;
  battle->waves[1]->pvpHealthBossMul = 2;
  library->GetMonster(kMonster)->vitalPowerCoef = 0.25f;
  Start();
  Run(waves, 0);
  EXPECT_EQ(contexts.global.gameState().value, GameState::ANIMATION);
  EXPECT_EQ(Sent<NextBossData>().at(0).bid, kBoss);
  // The long frame ends the first wave (3.5 steps round to 4) and begins the second.
  Advance({0, 10, 15, 5, 5});
  // Health is 100 plus 5 for each step of ten seconds, the first counting at once: 105 at 0 s, 110
  // at 10 s, 120 from 25 s on. The boss gets 120 x 2 = 240 and the 455 of the four monsters on its
  // side.
  EXPECT_EQ(SpawnedHealth(), (std::vector<float>{105, 110, 120, 120, 240 + 455}));
  EXPECT_EQ(SpawnedHealth(false), SpawnedHealth());
  EXPECT_EQ(Sent<MonsterSpawnData>().front().vitalPower, 2);
  EXPECT_EQ(Sent<MonsterSpawnData>().back().baseHealth, 240);
  EXPECT_EQ(Sent<MonsterDeathData>().size(), 8u);

  // The wave waits for its monsters, so even 100 seconds do not end it while the boss stands.
  Advance({100});
  EXPECT_EQ(progress.battleWave().wave, 2);
  ClearBoard();
  Advance({1, 0});
  EXPECT_EQ(progress.battleWave().wave, 3);
  EXPECT_EQ(Sent<NextBossData>().size(), 2u);
  EXPECT_EQ(SpawnedHealth().size(), 6u);  // the last wave repeats
}

// A shot that has just brought a monster to 0 has killed it, though the monsters' step would only
// have booked the kill in the next frame: the boss that takes its place counts it.
TEST_F(WavesTest, APvpBossCountsTheKillOfAMonsterThatAShotHasJustBroughtTo0) {
  Start();
  Advance({0, 0, 5});
  GameEntity& shot = *Side::Monsters(contexts, true).begin();
  shot.ReplaceHealth(0, shot.health().max, shot.health().baseh);
  // Five seconds of the first wave and ten of the second are left before the boss; 40 only bounds
  // the loop.
  for (int frame = 0; frame < 40 && Sent<MonsterDeathData>().empty(); ++frame) {
    Advance({1});
  }
  ASSERT_FALSE(Sent<MonsterDeathData>().empty());
  EXPECT_EQ(Side::Statistic(contexts, true).normalKill, 1);
  EXPECT_EQ(Side::Statistic(contexts, false).normalKill, 0);
  EXPECT_TRUE(shot.hasDeath());
}

TEST_F(WavesTest, CoopCountsTenSpawnsForABossWaveAndRepeats) {
  battle->type = BattleType::COOP;
  battle->startIncHpStep = 10;
  battle->coopBossMul = 3;
  battle->coopRepeatWave = 1;
  battle->waves[0]->coopHealthStepInc = 2;
  battle->waves[0]->coopVpInc = 5;
  battle->waves[1]->coopBossMulInc = 1;
  Start();
  Advance({5, 5, 5, 5});
  // The step grows from 10 to 12 after the first wave. The boss has 3 x 122, its wave's starting
  // health, and the next start is 122 + 10 x 12 = 242.
  EXPECT_EQ(SpawnedHealth(), (std::vector<float>{100, 110, 122, 134, 366}));
  EXPECT_EQ(Sent<MonsterSpawnData>().back().vitalPower, 15);
  EXPECT_EQ(progress.battleWave().startHp, 242);
  EXPECT_EQ(progress.battleWave().waveIndex, 1);
  EXPECT_EQ(Sent<BattleWaveMulData>().back().bossMul, 4);
}

TEST_F(WavesTest, ASiegeFallsWhenTheLastBossIsGone) {
  battle->type = BattleType::CLAN_WAR_SIEGE;
  battle->startIncHpStep = 5;
  battle->waves = {Wave(9, {}), Wave(9, {})};
  battle->waves[0]->siegeLastMobHpValue = 120;
  battle->waves[0]->siegeTotalVpValue = 25;
  battle->waves[1]->siegeLastMobHpValue = 160;
  setup.defenders = {AddDefender()};
  setup.defenders[0]->lib->healthModifier = Stat(2);
  setup.enemy = setup.attackedUser = MakeRef<PlayerInfo>();
  Start();
  Advance({4, 4, 4, 1});
  // The spawns come from the defender's waves, as the battle's own have none. The second wave
  // opens at the first one's 120, 140 lies halfway to 160, and the boss has 500 x 2.
  EXPECT_EQ(SpawnedHealth(), (std::vector<float>{100, 105, 120, 140, 1000}));
  EXPECT_TRUE(SpawnedHealth(false).empty());
  EXPECT_EQ(Sent<MonsterSpawnData>().front().vitalPower, 12);
  EXPECT_EQ(Sent<MonsterLogicModificatorData>().size(), 3u);
  EXPECT_GT(Side::Health(contexts, false), 0);
  ClearBoard();
  Advance({1});
  EXPECT_EQ(Side::Health(contexts, false), 0);
}

TEST_F(WavesTest, ClientsHearAHeartbeatAndEveryWaveEnd) {
  battle->waves[0]->waitMonsters = true;
  Start();
  Advance({0, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(Sent<BattleWaveData>().size(), 2u);
  Advance({4, 2, 2});
  EXPECT_EQ(Sent<BattleWaveData>().size(), 3u);
  Advance({1});
  EXPECT_EQ(Sent<BattleWaveData>().back().waveIndex, 1);
}

TEST_F(WavesTest, BossesInSequenceWrapRound) {
  battle->bossesOrder = BattleBossOrderType::SEQUENCE;
  battle->bosses = {kBoss, kMonster};
  Start();
  for (const int boss : {kBoss, kMonster, kBoss}) {
    // Setting the flag by hand makes each step pick a new boss without playing the waves.
    progress.battleWave().boss = true;
    Advance({0});
    EXPECT_EQ(progress.nextBoss().value, boss);
  }
}

TEST_F(WavesTest, FirstBattlesAreEasedAndALockedSideStaysEmpty) {
  // The fixture's battle number of 100 gives full health; here the player's monsters have half of
  // 100 and the enemy's 2.5 times as much.
  setup.meta.num = 1;
  Start();
  Advance({0});
  progress.SetLockEnemy(true);
  Advance({5});
  EXPECT_EQ(SpawnedHealth(), (std::vector<float>{50, 50}));
  EXPECT_EQ(SpawnedHealth(false), std::vector<float>{250});
}

}  // namespace
}  // namespace qx
