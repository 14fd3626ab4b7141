#include "battle_server.h"
#include "data/rest/clan_war.h"
#include "data/rest/leagues.h"

namespace qx::local {
namespace {

// Clan-war battles score only for players in a war, which the cheat begins in a clan of the
// player's own.
class ClanWarBattles : public BattleServer {
 protected:
  ClanWarBattles() {
    config.cheats = true;
    Restart();
    player = SignIn();
    EXPECT_TRUE(Ask<endpoint::ClanWarGenDataCheat>(player).result);
    clanId = "clan-" + player.userId;
  }

  ClanWarInfo ClanWarState() {
    return *Ask<endpoint::ClanWarGetInfo>(player, {.clanId = clanId}).info;
  }

  // The same answer for the player and for anybody else, however often asked.
  template <class Endpoint>
  typename Endpoint::Response AskTwice(const String& battleId) {
    const auto first = AskResult<Endpoint>(player, battleId);
    Player other = SignIn("second");
    EXPECT_EQ(Json::Write(AskResult<Endpoint>(other, battleId)), Json::Write(first));
    EXPECT_EQ(Json::Write(AskResult<Endpoint>(player, battleId)), Json::Write(first));
    return first;
  }

  String clanId;
};

TEST_F(BattleServer, ALeagueWinMovesRankAndLeagueOnceAndReadsTheSameForEverybody) {
  const SaveGetRes before = Load(player);
  StartAgainstBot(kLeaguesBattle, true);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::LeaguesBattleResult>(player, battleId);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::LeaguesBattleResult>(other, battleId)),
            Json::Write(result));
  EXPECT_EQ(Json::Write(AskResult<endpoint::LeaguesBattleResult>(player, battleId)),
            Json::Write(result));
  ASSERT_EQ(result.winner->userId, player.userId);
  const LeaguesBattleResultWin& win = *result.win;
  EXPECT_GT(win.leaguePointsDelta, 0);
  EXPECT_GT(win.goldDelta, 0);
  EXPECT_EQ(result.userStatistics.count(), 2);

  const SaveGetRes after = Load(player);
  EXPECT_EQ(after.leagues->points, before.leagues->points + win.leaguePointsDelta);
  EXPECT_EQ(after.leagues->league, win.league);
  EXPECT_EQ(after.leagues->bestLeague, win.leagueBest);
  EXPECT_EQ(after.pvp->points, win.points);
  EXPECT_EQ(after.pvp->wins, 1);
  EXPECT_EQ(after.currency->gold, win.gold);
  EXPECT_EQ(win.gold, before.currency->gold + win.goldDelta + win.streakGoldDelta +
                          win.fireGoldDelta + win.bpbonusGoldDelta);
  EXPECT_THROW(AskResult<endpoint::PvpBattleResult>(player, battleId), Error);
}

TEST_F(BattleServer, AFireBoostPaysOneBattleAndTheStorageRefillsAsTheClientSays) {
  EXPECT_TRUE(Ask<endpoint::PvpFireActivate>(player).result);
  EXPECT_TRUE(Ask<endpoint::PvpFireActivate>(player).result);
  EXPECT_TRUE(Load(player).pvp->fire);
  EXPECT_FALSE(Load(player).coop->fire);
  StartAgainstBot(kPvpBattle, true);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const auto result = AskResult<endpoint::PvpBattleResult>(player, Await<BattleEndData>().battleId);
  const PvpBattleResultWin& win = *result.win;
  EXPECT_GT(win.fireGoldDelta, 0);
  EXPECT_FALSE(win.fire);
  EXPECT_GT(win.bpPointsTake, 0);
  EXPECT_FALSE(Load(player).pvp->fire);

  const int taken = win.bpPointsTake;
  const auto change = [&](int count) {
    return Ask<endpoint::PvpAddBpPointsTake>(player, {.count = count}).bpPointsTake;
  };
  EXPECT_EQ(change(-1), taken - 1);
  EXPECT_EQ(change(-taken), 0);
  EXPECT_EQ(Load(player).pvp->bpPointsTake, 0);
}

TEST_F(BattleServer, WhenBothSidesFallInOneTickTheCreatorWinsAtEqualDamage) {
  StartAgainstBot(kLeaguesBattle, true);
  // The creator falls first, and would lose if the enemy fell a tick later.
  Say(NServiceCommand::HEALTH_SET_PLAYER, ServiceHealthSetData{0});
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const auto result =
      AskResult<endpoint::LeaguesBattleResult>(player, Await<BattleEndData>().battleId);
  ASSERT_EQ(result.userStatistics[0]->damage, result.userStatistics[1]->damage);
  EXPECT_EQ(result.winner->userId, player.userId);
}

TEST_F(BattleServer, ASurrenderedLeagueBattleIsLost) {
  StartAgainstBot(kLeaguesBattle);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const auto result =
      AskResult<endpoint::LeaguesBattleResult>(player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, player.userId);
  EXPECT_EQ(Load(player).pvp->defeats, 1);
}

TEST_F(ClanWarBattles, ADuelScoresForTheWinnersClanOnce) {
  StartAlone(kDuelBattle);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskTwice<endpoint::ClanWarDuelBattleResult>(battleId);
  EXPECT_EQ(result.winner->userId, player.userId);
  EXPECT_GT(result.winnerPoints, 0);
  EXPECT_EQ(result.looserPoints, 0);  // the bot's
  ASSERT_EQ(result.userBuffs.count(), 2);
  EXPECT_EQ(result.userBuffs[0]->buffs, List<std::int32_t>{3});
  const ClanWarInfo war = ClanWarState();
  EXPECT_EQ(war.clans[0]->points, result.winnerPoints);
  EXPECT_EQ(war.clans[0]->users[0]->fuel, 1);
}

TEST_F(ClanWarBattles, ASiegeEndsWhenEitherSideFallsAndScoresForTheBeatenDefenders) {
  const List<Ref<DefenderProfileData>> defenders = {Share(DefenderProfileData{1, 2}),
                                                    Share(DefenderProfileData{2, 1})};
  int scored = 0;
  for (const NServiceCommand fall :
       {NServiceCommand::HEALTH_SET_PLAYER, NServiceCommand::HEALTH_SET_ENEMY}) {
    SCOPED_TRACE(static_cast<int>(fall));
    StartAlone(kSiegeBattle, defenders);
    Say(fall, ServiceHealthSetData{0});
    const String battleId = Await<BattleEndData>().battleId;
    link->Close();

    const auto result = AskTwice<endpoint::ClanWarSiegeBattleResult>(battleId);
    const bool won = fall == NServiceCommand::HEALTH_SET_ENEMY;
    EXPECT_EQ(result.user->userId, player.userId);
    ASSERT_EQ(result.defenders.count(), 2);
    EXPECT_EQ(result.defenders[1]->id, 2);
    EXPECT_EQ(result.defenders[0]->death, won);
    EXPECT_EQ(result.defenders[1]->death, won);
    EXPECT_EQ(result.points > 0, won);
    EXPECT_EQ(result.userStatistics.count(), 1);
    scored += result.points;
    EXPECT_EQ(ClanWarState().clans[0]->points, scored);
  }
}

TEST_F(ClanWarBattles, OnlyTheCheatBeginsAWarAndNoBodyTellsOfAnotherClansWar) {
  Player stranger = SignIn("second");
  EXPECT_EQ(Ask<endpoint::ClanWarGetInfo>(stranger, {.clanId = clanId}).info, nullptr);
  config.cheats = false;
  Restart();
  EXPECT_EQ(Send<endpoint::ClanWarGenDataCheat>(stranger).status, 403);
}

}  // namespace
}  // namespace qx::local
