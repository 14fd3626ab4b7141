// The leagues tab against the real local server, past its rank, which a cheat call raises: the
// open tab, a league battle won against the bot to its result and the points that the tab then
// counts up, the leaderboard with the player's line, the season's end that enters the player in the
// hall of fame, the season rewards and the league quests.
#include "battle/net/network_controller.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "data/wire/service_commands.h"
#include "social/leagues/leagues_main_menu_ui.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/menu_test.h"

namespace qx {
namespace {

class LeaguesTabTest : public MenuTest {
 protected:
  LeaguesTabTest() {
    options.cheats = true;
    playsBattles = true;
  }

  // A rank above the leagues' rank, which a lost league battle keeps.
  void ReachLeaguesRank() {
    const LibraryData& library = LibraryOf(contexts());
    const int points = library.pvp->rankRatings[library.leagues->unlockRank];
    bool set = false;
    RestOf(contexts()).PvpSetPoints(points, [&](const Ref<PvpSetPontsRes>& answer) {
      ProfileExtension::PSetPvpRank(contexts(), answer->rank, answer->points);
      set = true;
    });
    Await([&] { return set; });
  }

  // The first battle, played as a new player plays it, which leaves no battle to go back to.
  void PlayFirstBattle() {
    Boot();
    driver().Until("BattleController", 60);
    driver().Absent("LoadingUI", 30);
    driver().Tap("TutorialDialogPopup/skipButton");
    driver().Absent("TutorialDialogPopup", Driver::kPatience);
    PlayBattle();
  }

  // With `win`, the enemy's health is cut to nothing, which the cheats allow.
  void PlayBattle(bool win = false) {
    driver().Until("BattleController", 60);
    driver().Absent("LoadingUI", 30);
    driver().Until("battleHud/buildButton", 30);
    if (win) {
      // Once the boss wheel has turned, which holds a league battle at its start.
      driver().Until("BossSelectUI", 30);
      driver().Absent("BossSelectUI", 30);
      contexts().network.networkController().value->SendServiceCommand(
          NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
    } else {
      driver().Autoplay();
    }
    driver().Until("BattleEndUI", 30);
    Shot("result");
    driver().Tap("BattleEndUI/continueButton");
    driver().Tap("BattleEndUI/continueButton");
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
  }

  void PlayLeagueBattle(bool win) {
    driver().Tap("LeaguesMainMenuUI/searchButton");
    driver().Until("BattleWaitHintPopup", Driver::kPatience);
    Shot("searching");
    PlayBattle(win);
  }
};

TEST_F(LeaguesTabTest, TheTabOpensAtItsRankAndALeagueBattleMovesItsPoints) {
  PlayFirstBattle();
  driver().Tap("leaguesTab");
  driver().Until("lockObject", Driver::kPatience);
  ReachLeaguesRank();
  driver().Until("openObject", Driver::kPatience);
  driver().Absent("lockObject", Driver::kPatience);
  driver().Expect("leagueTitle", "Timber League");
  driver().Expect("pointsText", "0/100");
  driver().Expect("bestLeagueTitle", "Timber League");
  // The first showing takes the standing as it is, with nothing to animate.
  EXPECT_EQ(profile().leaguePrev().value, 1);
  EXPECT_EQ(profile().leaguePointsPrev().value, 0);
  EXPECT_EQ(profile().leagueBestPrev().value, 1);
  Shot("leagues_open");

  PlayLeagueBattle(/*win=*/true);
  const auto& result = *contexts().progress.leaguesBattleResult().value;
  ASSERT_EQ(result.winner->userId, RestOf(contexts()).UserId);
  const int points = result.win->leaguePoints;
  EXPECT_EQ(result.win->leaguePointsDelta, LibraryOf(contexts()).GetLeague(1)->winPoints);
  EXPECT_EQ(points, result.win->leaguePointsDelta);
  EXPECT_EQ(profile().leaguePoints().value, points);
  // Back on the tab, the points count up from those shown before the battle.
  driver().Until("openObject", Driver::kPatience);
  EXPECT_EQ(profile().leaguePointsPrev().value, 0);
  driver().Wait(3);
  driver().Expect("pointsText", std::to_string(points) + "/100");
  EXPECT_EQ(profile().leaguePointsPrev().value, points);
  EXPECT_EQ(profile().leaguePrev().value, profile().league().value);

  driver().Tap("leaderboardsButton");
  driver().Until("LeaguesLeaderboardsPopup/ownObject", Driver::kPatience);
  driver().Expect("LeaguesLeaderboardsPopup/rowsGrid/StandingLine/placeText", "1");
  driver().Expect("LeaguesLeaderboardsPopup/ownRow/valueText", std::to_string(points));
  Shot("leaderboard");
  driver().Tap("LeaguesLeaderboardsPopup/hallOfFameToggle");
  driver().Until("LeaguesLeaderboardsPopup/emptyText", Driver::kPatience);
  driver().Tap("LeaguesLeaderboardsPopup/closeButton");
  driver().Absent("LeaguesLeaderboardsPopup", Driver::kPatience);

  // The season ends: the leader enters the hall of fame with the deck it played, whose towers open
  // their info.
  driver().PassHours(24 * 31);
  driver().Tap("leaderboardsButton");
  driver().Tap("LeaguesLeaderboardsPopup/hallOfFameToggle");
  driver().Until("LeaguesLeaderboardsPopup/HallOfFameLine", Driver::kPatience);
  driver().Expect("HallOfFameLine/seasonText", "Season 1");
  driver().Expect("HallOfFameLine/valueText", std::to_string(points));
  Shot("hall_of_fame");
  driver().Tap("HallOfFameLine/DeckTowerTile");
  driver().Until("TowerInfoPopup", Driver::kPatience);
  driver().Back();
  driver().Absent("TowerInfoPopup", Driver::kPatience);
  driver().Tap("LeaguesLeaderboardsPopup/closeButton");
  driver().Absent("LeaguesLeaderboardsPopup", Driver::kPatience);

  // The info button shows the what's-new pages of the leagues.
  driver().Tap("infoButton");
  driver().Expect("UpdatesInfoPopup/pageTitle", "How leagues work");
  Shot("leagues_info");
  driver().Back();
  driver().Absent("UpdatesInfoPopup", Driver::kPatience);

  driver().Tap("rewardsButton");
  driver().Until("LeaguesRewardsPopup/SeasonRewardLine", Driver::kPatience);
  driver().Expect("LeaguesRewardsPopup/SeasonRewardLine[3]/placeText", "4-10");
  Shot("season_rewards");
  driver().Tap("LeaguesRewardsPopup/grandToggle");
  driver().Expect("LeaguesRewardsPopup/SeasonRewardLine[0]/placeText", "1");
  driver().Tap("LeaguesRewardsPopup/closeButton");
  driver().Absent("LeaguesRewardsPopup", Driver::kPatience);

  driver().Tap("questsButton");
  driver().Until("LeaguesQuestsPopup/QuestRow", Driver::kPatience);
  Shot("league_quests");
  driver().Tap("LeaguesQuestsPopup/closeButton");
  driver().Absent("LeaguesQuestsPopup", Driver::kPatience);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(LeaguesTabTest, APromotionShowsTheOldStandingAndCountsUpToTheNewOne) {
  PlayFirstBattle();
  ReachLeaguesRank();
  driver().Tap("leaguesTab");
  driver().Until("openObject", Driver::kPatience);
  driver().Expect("pointsText", "0/100");

  // As a league result would leave them: up into the next league, with points over.
  ProfileExtension::PSetLeague(profile(), 2, 30);
  profile().ReplaceLeagueBest(2);
  driver().Wait(0.2f);
  driver().Expect("leagueTitle", "Timber League");
  driver().Expect("pointsText", "0/100");
  EXPECT_EQ(profile().leaguePrev().value, 1);
  EXPECT_EQ(profile().leagueBestPrev().value, 1);
  driver().Wait(4);
  driver().Expect("leagueTitle", "Iron League");
  driver().Expect("bestLeagueTitle", "Iron League");
  driver().Expect("pointsText", "30/150");
  EXPECT_EQ(profile().leaguePrev().value, 2);
  EXPECT_EQ(profile().leaguePointsPrev().value, 30);
  EXPECT_EQ(profile().leagueBestPrev().value, 2);

  // A result that changes nothing animates nothing.
  ProfileExtension::PSetLeague(profile(), 2, 30);
  driver().Wait(0.2f);
  driver().Expect("pointsText", "30/150");

  // A best league that moves without a promotion is shown and kept at once, with nothing to wait
  // for.
  profile().ReplaceLeagueBest(3);
  driver().Wait(0.2f);
  EXPECT_EQ(profile().leagueBestPrev().value, 3);
  driver().Expect("bestLeagueTitle", Localize(LibraryOf(contexts()).GetLeague(3)->title));
  driver().Expect("leagueTitle", "Iron League");
}

}  // namespace
}  // namespace qx
