/*
 * Plays whole battles against the server and gives them up, to check what a result changes in the
 * client. Each battle follows the same path: wait for the battle state, send the surrender, wait
 * for the lost state, read the result, and return to the menu before the next one starts. The
 * helpers wait for the game's states and not for fixed times, so their order matters.
 */
#include "battle/net/network_controller.h"
#include "core/client_test.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_leagues.h"
#include "data/rest/clan_war.h"
#include "data/rest/leagues.h"
#include "data/wire/service_commands.h"
#include "engine/device/device.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

class BattleResultPaths : public ClientTest {
 protected:
  static NetworkController& network() { return *contexts().network.networkController().value; }
  void AwaitState(GameState state) {
    Await([state] { return global().gameState().value == state; });
  }
  // Surrenders, and waits for the answer to the result call of the battle's type.
  void LoseAndReturn() {
    // The state changes only when the answer has come, so the results in the contexts can be read
    // as soon as this returns.
    network().SendServiceCommand(NServiceCommand::LOOSE, ServiceLooseData{});
    AwaitState(GameState::LOOSE);
  }
  void BackToTheMenu() {
    global().ReplaceGameState(GameState::END);
    Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
    driver().Wait(1);
  }
  void Play(int battleId, BattleType type) {
    network().StartTrainingFight(battleId, ProfileExtension::GetPlayerInfo(contexts(), type), true);
    AwaitState(GameState::BATTLE);
    LoseAndReturn();
  }
};

TEST_F(BattleResultPaths, TheScreenStaysLitOnlyThroughABattle) {
  // Has to be set before Boot, because the hook that Start installs closes the rooms without it.
  playsBattles = true;
  Boot();
  AwaitState(GameState::BATTLE);
  EXPECT_TRUE(Service<Device>().keepsScreenOn());
  LoseAndReturn();
  BackToTheMenu();
  EXPECT_FALSE(Service<Device>().keepsScreenOn());
}

TEST_F(BattleResultPaths, LeagueAndDuelResultsComeFromTheirOwnPathsAndReachTheProfile) {
  playsBattles = true;
  Boot();
  // This first battle comes without a call to Play. It has to be lost and left before another can
  // start.
  AwaitState(GameState::BATTLE);
  LoseAndReturn();
  BackToTheMenu();
  const LibraryData& library = LibraryOf(contexts());
  const String& userId = RestOf(contexts()).UserId;

  // A marker value: the assertion below makes sure that the result brings a different one, so the
  // equality after it proves that the profile was overwritten.
  contexts().profile.ReplaceLeagueBest(7);
  Play(library.leagues->battleId, BattleType::LEAGUES);
  const Ref<LeaguesBattleResult>& league = contexts().progress.leaguesBattleResult().value;
  EXPECT_EQ(league->battleId, network().NBattleId);
  EXPECT_EQ(league->looser->userId, userId);
  ASSERT_NE(league->loose->leagueBest, 7);
  EXPECT_EQ(contexts().profile.leagueBest().value, league->loose->leagueBest);
  EXPECT_EQ(contexts().profile.league().value, league->loose->league);
  BackToTheMenu();

  Play(library.clan->war->duelBattleIds[0], BattleType::CLAN_WAR_DUEL);
  const Ref<ClanWarDuelBattleResult>& duel = contexts().progress.clanWarDuelBattleResult().value;
  EXPECT_EQ(duel->battleId, network().NBattleId);
  EXPECT_EQ(duel->looser->userId, userId);
  EXPECT_EQ(duel->looserPoints, 0);
}

}  // namespace
}  // namespace qx
