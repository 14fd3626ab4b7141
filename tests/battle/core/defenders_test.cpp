/*
 * Plays the defending side of a clan war siege, where the waves come from a line of defenders,
 * each sending its escorts and at last its boss. The tests set `waveIndex` by hand, call
 * `NextWaveDefender` or `RestoreDefender`, and let `Play` run the summons. The defender and its
 * remaining escorts follow from the wave index, which is what lets a restore, a client's view and
 * the master's `Standing` agree.
 */
#include "battle/core/defenders.h"

#include "battle/core/battle_fixture.h"
#include "battle/core/defender_battle.h"
#include "data/battle/lib_defender.h"
#include "data/rest/clan_war_info.h"

namespace qx {
namespace {

class SiegeTest : public BattleFixture {
 protected:
  SiegeTest() {
    battle->type = BattleType::CLAN_WAR_SIEGE;
    battle->waves.clear();
    // Four health marks for the two defenders' two ordinary waves each; boss waves take none of
    // their own. The duration of 99 stands out, so a test can tell it from the defenders' own.
    for (const float lastHealth : {120.0f, 160.0f, 260.0f, 300.0f}) {
      battle->waves.emplace_back(Wave(99, {}))->siegeLastMobHpValue = lastHealth;
    }
    library->GetMonster(kBoss)->summonAnimDuration = 1;
    setup.defenders = {AddDefender(), AddDefender()};
    setup.enemy = setup.attackedUser = MakeRef<PlayerInfo>();
  }

  void Play(float seconds) {
    // The whole time passes in a single update, so a stage that ends within it must still be
    // carried out.
    SetDelta(seconds);
    DefenderBattleExtension::UpdateSummons(contexts);
    EndFrame();
  }

  int CountPortals() {
    return game.GetGroup(GameMatcher::AllOf(GameMatcher::EffectTimeScale)).count();
  }
};

// A defence line as the war tells it: only the defenders that stand fight.
TEST_F(SiegeTest, ADefenceLineFightsWithoutItsEmptyPlacesAndBeatenDefenders) {
  const int id = setup.defenders[0]->lib->id;
  const List<Ref<ClanWarDefender>> line = {
      Share(ClanWarDefender{}), Share(ClanWarDefender{.id = id, .level = 3}), nullptr,
      Share(ClanWarDefender{.id = id, .level = 2, .death = true}), Share(ClanWarDefender{})};
  // Just the second entry fights: the others are blank, null or dead.
  const List<Ref<DefenderProfile>> fighting = DefendersExtension::GetDefenders(contexts, line);
  ASSERT_EQ(fighting.count(), 1);
  EXPECT_EQ(fighting[0]->lib->id, id);
  EXPECT_EQ(fighting[0]->level, 3);
  // A list that is null gives null, which differs from a line with nobody left to fight.
  EXPECT_TRUE(DefendersExtension::GetDefenders(contexts, List<Ref<ClanWarDefender>>()).isNull());
}

TEST_F(SiegeTest, WavesAreTheDefendersWithTheBattlesHealth) {
  Start();
  const struct {
    bool boss;
    // The step is half the climb from the mark before, starting at health 100: (120 - 100) / 2 =
    // 10, (160 - 120) / 2 = 20, (260 - 160) / 2 = 50. A boss wave repeats the last mark with a
    // step of 0.
    float step, lastHealth;
  } expected[] = {{false, 10, 120}, {false, 20, 160}, {true, 0, 160},
                  {false, 50, 260}, {false, 20, 300}, {true, 0, 300}};
  const auto& waves = Rules::Battle(contexts).waves;
  ASSERT_EQ(waves.size(), std::size(expected));
  for (int index = 0; index < waves.count(); ++index) {
    EXPECT_EQ(waves[index]->boss, expected[index].boss);
    EXPECT_EQ(waves[index]->coopHealthStepInc, expected[index].step);
    EXPECT_EQ(waves[index]->siegeLastMobHpValue, expected[index].lastHealth);
    EXPECT_EQ(waves[index]->duration, 4);
  }
  // The defenders' waves go into the running battle, and the record in the library keeps its four.
  EXPECT_EQ(battle->waves.count(), 4);
  EXPECT_TRUE(game.isSinglePlayer());
  EXPECT_TRUE(game.hasPathEnemy());
}

TEST_F(SiegeTest, TheDefenderTurnsToItsMiddleEscortAndOpensThePortal) {
  StartAsClient();
  DefenderBattleExtension::NextWaveDefender(contexts);
  GameEntity& defender = *game.defender().self;
  EXPECT_EQ(defender.position().value, (Vec2{0, 3.5f}));
  ASSERT_EQ(game.defender().suite.count(), 2);
  // The summoned escort has left the suite, so it is found by its id relative to the first one.
  // This leans on the order in which the entities are created.
  GameEntity& summoned = *Rules::FindById(contexts, game.defender().suite[0]->id().value + 2);
  EXPECT_NEAR(summoned.position().value.x, -0.3907f, 1e-4);  // sin -157

  // The stages by total time: still turning at 1.25 s, the escort gone at 1.5 s, the portal open
  // at 2 s, and the defender facing front again by 4 s.
  Play(1.25f);
  EXPECT_EQ(defender.defenderSummonTrigger().value, 1);
  EXPECT_FALSE(summoned.hasDeath());
  Play(0.25f);
  EXPECT_TRUE(summoned.hasDeath());
  EXPECT_NEAR(defender.rotation().value, 157, 1e-3);
  EXPECT_EQ(CountPortals(), 0);
  Play(0.5f);
  EXPECT_EQ(CountPortals(), 1);
  Play(2);
  EXPECT_NEAR(defender.rotation().value, 180, 1e-3);
  EXPECT_EQ(defender.defenderSummonTrigger().value, 0);
}

TEST_F(SiegeTest, ASummonOutlivesItsDefenderButNotTheBattle) {
  StartAsClient();
  // Index 2 is the first defender's boss wave, its last, so the line moves on to defender 1.
  progress.battleWave().waveIndex = 2;
  DefenderBattleExtension::NextWaveDefender(contexts);
  EXPECT_EQ(progress.currentDefender().value, 1);
  // Removes the dying figures at once, so the portal must open without them.
  for (GameEntity& dying : game.GetGroup(GameMatcher::AllOf(GameMatcher::Death))) {
    dying.Destroy();
  }
  Play(5);
  EXPECT_EQ(CountPortals(), 1);

  DefenderBattleExtension::NextWaveDefender(contexts);
  BattleExtension::BattleDestroy(contexts);
  // A summon was still under way when the battle ended; it must not open a portal in an empty
  // game.
  Play(5);
  EXPECT_EQ(game.count(), 0);
}

TEST_F(SiegeTest, ARestoreFindsTheDefenderOfTheWave) {
  StartAsClient();
  // Each defender has three waves, so index 6 is past the last one and nobody stands.
  DefenderBattleExtension::RestoreDefender(contexts, 6);
  EXPECT_EQ(progress.currentDefender().value, 2);
  EXPECT_FALSE(game.hasDefender());
  // Waves 3 and 4 of the second defender have sent an escort each, the running one too.
  DefenderBattleExtension::RestoreDefender(contexts, 4);
  EXPECT_EQ(progress.currentDefender().value, 1);
  EXPECT_EQ(game.defender().suite.count(), 1);
}

// The master names the defender that a client shows from the waves alone: while a wave runs and
// while the board is cleared after it, live and after a restore, before the room's READY and after.
TEST_F(SiegeTest, TheMasterNamesTheDefenderAndEscortsThatAClientShows) {
  // Every escort gets a monster of its own, so that the ids tell which one was sent. This must
  // happen before the start.
  List<Ref<LibDefenderSuite>>& suite = setup.defenders[0]->lib->suite;
  suite.clear();
  std::vector<int> escorts;
  for (int place = 0; place < 4; ++place) {
    escorts.push_back(AddMonster()->id);
    suite.push_back(
        Share(LibDefenderSuite{.monsterId = static_cast<std::uint16_t>(escorts.back())}));
  }
  StartAsClient();
  const int waves = Rules::Battle(contexts).waves.count();
  const auto at = [&](int waveIndex, bool waiting) {
    progress.battleWave().waveIndex = waveIndex;
    progress.ReplaceBattleWaitMonsters(waiting);
    return fmt::format("wave {} waiting {}", waveIndex, waiting);
  };
  for (int wave = 0; wave < waves; ++wave) {
    SCOPED_TRACE(at(wave, false));
    // The first wave comes with the room's first READY, and a READY that comes again sends nothing.
    wave == 0 ? DefenderBattleExtension::ReadyDefender(contexts)
              : DefenderBattleExtension::NextWaveDefender(contexts);
    DefenderBattleExtension::ReadyDefender(contexts);
    EXPECT_EQ(ShownDefender(contexts), DefenderBattleExtension::Standing(contexts));
    // While the board is cleared the index already names the next wave, though the old one's
    // losses still show.
    SCOPED_TRACE(at(wave + 1, true));
    EXPECT_EQ(ShownDefender(contexts), DefenderBattleExtension::Standing(contexts));
  }
  // Both defenders are beaten: the place is one past the line and no monsters are named.
  EXPECT_EQ(DefenderBattleExtension::Standing(contexts),
            DefenderBattleExtension::StandingDefender{2});

  for (int wave = 0; wave <= waves; ++wave) {
    for (const bool waiting : {false, true}) {
      SCOPED_TRACE(at(wave, waiting));
      DefenderBattleExtension::RestoreDefender(contexts, wave);
      EXPECT_EQ(ShownDefender(contexts), DefenderBattleExtension::Standing(contexts));
      DefenderBattleExtension::ReadyDefender(contexts);
      EXPECT_EQ(ShownDefender(contexts), DefenderBattleExtension::Standing(contexts));
    }
  }
  // The second normal wave of the first defender has sent the middle escort of four, then the
  // middle one of the three left.
  at(1, false);
  // The one at index count / 2 goes: of four, index 2; of the three left, index 1. That leaves the
  // first and the last behind the defender's own boss.
  EXPECT_EQ(DefenderBattleExtension::Standing(contexts),
            (DefenderBattleExtension::StandingDefender{0, {kBoss, escorts[0], escorts[3]}}));
}

}  // namespace
}  // namespace qx
