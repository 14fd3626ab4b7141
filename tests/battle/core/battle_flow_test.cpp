/*
 * Drives a battle's set-up, clock, vital power, tower grid, results, clan buffs and saved figures
 * through the static extensions, without playing it frame by frame. Most tests start the fixture's
 * battle as master, call an extension on `contexts`, and read the effect from `game`, `progress`
 * or the records in `sent`. Where a client must act otherwise, or a progress must begin anew, the
 * test starts the same battle in further `Contexts`, whose entities are their own. Destroying a
 * battle takes effect at the end of the frame, so a test that counts entities ends the frame
 * first.
 */
#include "battle/core/battle_fixture.h"
#include "battle/core/battle_progress.h"
#include "battle/core/board.h"
#include "battle/core/towers.h"
#include "data/battle/lib_buff.h"
#include "data/player/user_statistic.h"
#include "data/rest/clan_war_info.h"
#include "data/restore/statistic_data.h"
#include "data/wire/battle_events.h"

namespace qx {
namespace {

class BattleFlowTest : public BattleFixture {
 protected:
  // All that the grid knows of a tower.
  GameEntity& PutTower(Vec2Int cell, int nid) {
    GameEntity& tower = game.CreateEntity();
    tower.AddTower(nullptr, nullptr, nullptr, 0);
    tower.AddNetworkId(nid);
    // From and to are the same cell, so this places the tower on the player's side instead of
    // moving it. The null records above suffice as long as the test touches no more than the grid.
    FieldExtension::ChangeFieldPositionBase(contexts, tower, cell, cell, true);
    return tower;
  }
};

TEST_F(BattleFlowTest, TheTypeDecidesPathsRewardsAndTheWavesVitalPower) {
  const struct {
    BattleType type;
    Vec2 enemyPathStart;
    bool noReward;
    int waveVp;
  } cases[] = {{BattleType::PVP, {5, 2}, true, 0},
               {BattleType::COOP, {-5, 2}, false, 10},
               {BattleType::LEAGUES, {5, 2}, false, 0}};
  // Moves the paths away from the y of the fixture's board: the player's start is expected at -2
  // and not at -1.
  library->globals->angleCoef = 0.5f;
  setup.friend_ = true;
  for (const auto& expected : cases) {
    battle->type = expected.type;
    Start();
    EXPECT_EQ(Side::PathPoint(contexts, true, 0), (Vec2{-5, -2}));
    EXPECT_EQ(Side::PathPoint(contexts, false, 0), expected.enemyPathStart);
    EXPECT_EQ(game.isNoRewardBattle(), expected.noReward);
    EXPECT_EQ(progress.battleWave().vp, expected.waveVp);
    // The same contexts serve the next case, so everything must be gone before `Start` runs again;
    // the count of 0 below holds that.
    BattleExtension::BattleDestroy(contexts);
    EndFrame();
    EXPECT_EQ(game.count(), 0);
  }
}

TEST_F(BattleFlowTest, AnImpossibleStartChangesNothing) {
  const std::function<void(BattleSetup&)> faults[] = {
      [](BattleSetup& s) { s.battle = nullptr; },
      [](BattleSetup& s) { s.battle->waves.clear(); },
      [](BattleSetup& s) { s.battle->type = BattleType::CLAN_WAR_SIEGE; },
      [](BattleSetup& s) { s.player->boardId = 99; },
      [](BattleSetup& s) { s.enemy->deckProfile = nullptr; },
      [](BattleSetup& s) { s.enemy->deckProfile = Share(DeckProfile({MakeRef<TowerProfile>()})); },
  };
  for (const auto& spoil : faults) {
    // The battle is cloned and the two players are copied, so a fault that empties the waves or
    // swaps a deck does not reach the next round. No defenders are given, which is what makes the
    // siege type impossible.
    BattleSetup spoilt{battle->Clone(), Share(*setup.player), Share(*setup.enemy)};
    spoil(spoilt);
    EXPECT_THROW(BattleStartExtension::SetUpBattle(contexts, spoilt), Error);
    // Neither count can be negative, so a sum of 0 means that the refused set-up left no entity in
    // either context.
    EXPECT_EQ(game.count() + progress.count(), 0);
  }
}

TEST_F(BattleFlowTest, TheClockCatchesUpByAShareOfWhatIsPending) {
  StartAsClient();
  // One second is now pending, and each advance takes a quarter of the rest: 0.25 of 1, then
  // 0.1875 of 0.75, then 0.140625 of 0.5625. These fractions are exact in binary, so plain
  // equality holds.
  BattleClock::Sync(contexts, 1);
  for (const float step : {0.25f, 0.1875f, 0.140625f}) {
    BattleClock::Advance(contexts, 0.016f);
    EXPECT_EQ(Rules::Delta(contexts), step);
  }
  BattleClock::Sync(contexts, 1.5f);
  // What was still pending, 0.421875, is kept, and the new sync adds the 0.5 s between 1 and 1.5.
  EXPECT_EQ(progress.syncTime().delta, 0.421875f + 0.5f);
  EXPECT_EQ(Rules::FrameDelta(contexts), 0.016f);
}

TEST_F(BattleFlowTest, CleanupReleasesViewsBeforeItReportsTheBattlesEnd) {
  Start();
  std::string calls;
  DestroyCleanupSystem cleanup(contexts,
                               {[&](GameEntity&) { calls += "view "; }, [&] { calls += "end"; }});
  PutTower({0, 0}, 1).AddView(nullptr);
  // One tower has a view but lives, the other is destroyed but has no view, so the first cleanup
  // has nothing to call.
  PutTower({1, 0}, 2).SetDestroyed(true);
  cleanup.Cleanup();
  EXPECT_EQ(calls, "");
  BattleExtension::BattleDestroy(contexts);
  cleanup.Cleanup();
  EXPECT_EQ(calls, "view end");
}

TEST_F(BattleFlowTest, OnlyTheMasterKeepsTheVitalPowersAccount) {
  Start();
  ProgressExtension::ChangeVp(contexts, 25, false);
  ProgressExtension::ChangeVp(contexts, -500, true);
  const auto changes = Sent<ChangeVpData>();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].vp, 125);
  EXPECT_FALSE(changes[0].player);
  // 100 - 500 stops at 0; the account does not go negative.
  EXPECT_EQ(Side::VitalPower(contexts, true), 0);

  Contexts client;
  StartClient(client);
  ProgressExtension::ChangeVp(client, 25, true);
  // The client's own change is dropped and the start value of 100 stays, since a client waits for
  // the master's figure.
  EXPECT_EQ(Side::VitalPower(client, true), 100);
}

TEST_F(BattleFlowTest, MovesThatOverwriteEachOtherAreRepaired) {
  Start();
  GameEntity& first = PutTower({0, 0}, 1);
  GameEntity& second = PutTower({1, 0}, 2);
  // The first tower enters a cell that the second has not left yet, and the second then leaves
  // that same cell, so the grid alone cannot be relied on until it is rebuilt from the towers.
  FieldExtension::ChangeFieldPosition(contexts, &first, {1, 0}, true);
  FieldExtension::ChangeFieldPosition(contexts, &second, {2, 0}, true);
  // A destroyed tower on the second one's cell must not win that cell in the rebuild.
  PutTower({2, 0}, 3).SetDestroyed(true);
  FieldExtension::FieldForceUpdate(contexts, true);

  const FieldGrid& grid = Side::Field(contexts, true);
  EXPECT_EQ((grid[{0, 0}]), FieldGrid::kEmpty);
  EXPECT_EQ((grid[{1, 0}]), first.id().value);
  EXPECT_EQ((grid[{2, 0}]), second.id().value);
  EXPECT_EQ(first.toPosition().value, (Vec2{-1, -4}));
  // The enemy's cell is the player's mirrored through the centre: (-1, -4) becomes (1, 4).
  EXPECT_EQ(TowerExtension::EFPosToWPos(contexts, {1, 0}), (Vec2{1, 4}));
  EXPECT_EQ(Sent<ChangeFieldPositionData>().at(1).FromFPos, (Vec2Int{1, 0}));

  const ChangeFieldPositionData outside{1, {5, 0}, true, {1, 0}};
  EXPECT_THROW(FieldExtension::ChangeFieldPosition(contexts, outside), Error);
  // The refused move must leave the tower where it was, not half moved.
  EXPECT_EQ(first.fieldPosition().value, (Vec2Int{1, 0}));
}

TEST_F(BattleFlowTest, ResultsNameEachUser) {
  Start();
  Side::SetBossKill(contexts, false, 2);
  const auto kills = ProgressExtension::GetBossKills(contexts, false);
  // Both users are listed, the player first, so the enemy's kills are at index 1.
  ASSERT_EQ(kills.count(), 2);
  EXPECT_EQ(kills[1]->userId, "enemy");
  EXPECT_EQ(kills[1]->value, 2);
  const auto statistics = ProgressExtension::GetUserStatistics(contexts, true);
  ASSERT_EQ(statistics.count(), 1);
  EXPECT_EQ(statistics[0]->userId, "player");
}

TEST_F(BattleFlowTest, RunningBuffsAddUp) {
  library->buffs = {Share(LibBuff{.id = 1, .type = BuffType::TOWERDAMAGE, .value = 0.25f}),
                    Share(LibBuff{.id = 2, .type = BuffType::TOTALCRIT, .value = 0.5f})};
  const auto buff = [](int id, int end) { return Share(ClanWarBuff{id, end}); };
  // At time 10 the buffs that end at 11 and 12 run, while the one that ends at 10 is already over.
  // Id 9 is not in the library and is passed over. Two times 0.25 gives the 0.5 below.
  const auto user = Share(ClanWarUserInfo{
      .userId = "me", .buffs = {buff(1, 11), buff(2, 10), buff(1, 12), buff(9, 12)}});
  const auto war =
      Share(ClanWarInfo{.state = ClanWarState::WAR,
                        .clans = {Share(ClanWarClanInfo{.clanId = "ours", .users = {user}})}});
  Start();
  PlayerBuffsExtension::ApplyBuffs(
      contexts, PlayerBuffsExtension::GetActiveBuffs(war, "ours", "me", 10), false);
  EXPECT_EQ(Side::Buffs(contexts, false).TowerDamageBuff, 0.5f);
  EXPECT_EQ(Side::Buffs(contexts, false).CritDamageBuff, 0);
  EXPECT_EQ(Side::Buffs(contexts, true).TowerDamageBuff, 0);

  EXPECT_TRUE(PlayerBuffsExtension::GetActiveBuffs(war, "theirs", "me", 10).empty());
  war->state = ClanWarState::NONE;
  EXPECT_TRUE(PlayerBuffsExtension::GetActiveBuffs(war, "ours", "me", 10).empty());
}

// What the player did that the battle's quests count goes into a line, and back into a progress
// made anew for the same deck; a line that is not one leaves that progress as it is.
TEST_F(BattleFlowTest, ThePlayersFiguresComeBackIntoAProgressMadeAnew) {
  Start();
  // A deck slot holds an entity id that counts within its own context, so the tower must be looked
  // up in the progress it came from.
  const auto gradeOf = [](const ProgressContext& of, int slot) {
    const auto& tower = of.deckProgressPlayer().towers[slot];
    return ContextsExtensions::GetEntityWithId(of, tower->entityID)->grade().value;
  };
  progress.ReplacePlayerBossKill(2);
  progress.ReplacePlayerMaxTier(4);
  progress.playerStatistic().value->miniBossKill = 3;
  progress.playerStatistic().value->normalKill = 7;
  const auto& tower = progress.deckProgressPlayer().towers[1];
  ContextsExtensions::GetEntityWithId(progress, tower->entityID)->ReplaceGrade(2);
  const std::string figures = ProgressExtension::PlayerFigures(progress);

  // Three of these begin with good numbers, so a restore that wrote while it read would leave a
  // boss kill behind. The line has to be read whole before anything is set.
  for (const std::string_view damaged : {"", "2 4 7 0", "2 4 x 0 3", "2 4 7 0 3 99999999999"}) {
    SCOPED_TRACE(damaged);
    Contexts anew;
    StartClient(anew);
    ProgressExtension::RestorePlayerFigures(anew.progress, damaged);
    EXPECT_EQ(anew.progress.playerBossKill().value, 0);
    EXPECT_EQ(anew.progress.playerStatistic().value->miniBossKill, 0);
    EXPECT_EQ(gradeOf(anew.progress, 1), 0);
  }
  Contexts anew;
  StartClient(anew);
  ProgressExtension::RestorePlayerFigures(anew.progress, figures);
  EXPECT_EQ(anew.progress.playerBossKill().value, 2);
  EXPECT_EQ(anew.progress.playerMaxTier().value, 4);
  EXPECT_EQ(anew.progress.playerStatistic().value->miniBossKill, 3);
  EXPECT_EQ(anew.progress.playerStatistic().value->normalKill, 7);
  // Slot 0 was never raised, so a grade that came back into the wrong slot would show here.
  EXPECT_EQ(gradeOf(anew.progress, 0), 0);
  EXPECT_EQ(gradeOf(anew.progress, 1), 2);
}

}  // namespace
}  // namespace qx
