/*
 * Drives the battle result popup through a scripted UI driver and checks its pages, labels, sounds
 * and the game state it leaves behind. The usual path stores a result in the progress context,
 * puts the matching battle in the game context, opens the popup and waits for its animations
 * before reading nodes by query. Other tests hand a result straight to the popup, as when it is
 * viewed outside a battle. Tests that open the popup twice reuse one shared instance, so they
 * close it first and restore the game state where it matters.
 */
#include "battle/view/result/battle_end_ui.h"
#include "battle/view/result/battle_result_statistic_ui.h"
#include "battle/view/result/battle_rewards_panel.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/rest/clan_role.h"
#include "data/rest/clan_war.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/save/options_save_data.h"
#include "engine/text/string_hash.h"
#include "engine/time/date_time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "support/packed_content.h"
#include "ui/framework/preview_test.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

constexpr char kOwn[] = "own";
constexpr char kOther[] = "other";
// Battle ids looked up in the packed library. Each result carries the same id in libBattleId as
// the battle it is shown for.
constexpr int kPvpBattle = 1;
constexpr int kLeaguesBattle = 5;
constexpr int kSiegeBattle = 7;
// Long enough for any opening, page fade or bar of these screens.
constexpr float kSettle = 2.5f;

// Fixture for a player whose id is kOwn, starting in state RESULT. Closing after a battle is
// expected to move that state to END, so a test that checks it again must set RESULT once more.
class BattleEndFlowTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    global().ReplaceLibrary(library);
    global().ReplaceGameState(GameState::RESULT);
    auto own = MakeRef<PlayerInfo>();
    own->userId = kOwn;
    contexts().progress.ReplacePlayerInfo(own);
    driver().Until("CommonPopups", 5);
  }

  // Builds a player for any of the result types, with 1240 points and a deck of the first library
  // towers, all at level 3. The library must hold at least as many towers as asked for.
  template <class Info>
  Ref<Info> User(const char* id, const char* name, int towers = 5) const {
    auto user = MakeRef<Info>();
    user->userId = id;
    user->name = name;
    user->points = 1240;
    for (int i = 0; i < towers; ++i) {
      user->towers.push_back(Share(TowerInfo{.id = library->towers[i]->id, .level = 3}));
    }
    return user;
  }
  // The total is summed from the list, so the two cannot disagree: 100 + 900 + 400 + 0 + 50 gives
  // 1450.
  static Ref<UserStatistic> Statistic(const char* id, List<float> damages) {
    auto statistic = MakeRef<UserStatistic>();
    statistic->userId = id;
    statistic->damages = damages;
    for (const float damage : damages) {
      statistic->damage += damage;
    }
    return statistic;
  }
  // Returns a fresh result on each call, so a test may change its copy freely. A different
  // ownTowers resizes the winner's deck but not the five damages below, which the caller has to
  // replace to match.
  Ref<PvpBattleResult> Pvp(int ownTowers = 5) const {
    auto result = MakeRef<PvpBattleResult>();
    result->libBattleId = kPvpBattle;
    result->winner = User<PvpUserInfo>(kOwn, "Maple", ownTowers);
    // An eighth is exact in binary, so 12.5 percent is a true tie and the rounding rule alone
    // decides between 12 and 13.
    result->winner->critDamage = 0.125f;
    result->looser = User<PvpUserInfo>(kOther, "Cobalt");
    result->win = Share(PvpBattleResultWin{.streak = 3,
                                           .pointsDelta = 24,
                                           .goldDelta = 60,
                                           .streakPointsDelta = 6,
                                           .bpbonusPointsDelta = 5});
    result->loose = Share(PvpBattleResultLoose{.pointsDelta = -18});
    result->userStatistics = {Statistic(kOwn, {100, 900, 400, 0, 50}),
                              Statistic(kOther, {10, 20, 30, 40, 50})};
    return result;
  }
  // The caller stores the result first. The battle has to be in the context before the popup is
  // asked to open, because without one it stays closed.
  void AfterBattle(int battleId, bool win) {
    contexts().game.ReplaceBattle(library->GetBattle(battleId), library->boards[0]);
    SharedUI().battleEnd->InitAfterBattle(contexts(), win);
    driver().Wait(kSettle);
  }
  void CloseWith(std::string_view button) {
    driver().Tap(button);
    driver().Absent("BattleEndUI", kSettle);
  }
  bool Shows(std::string_view query) { return !driver().FindAll(query).empty(); }
  BattleEndUI& popup() const { return *SharedUI().battleEnd; }

  // Loaded by the member initializer, which runs before SetUp, so the global library and the
  // helpers work from the same data.
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

// Two taps on the same button: the first turns to the rewards page and leaves the state at RESULT,
// the second closes the popup and sets END.
TEST_F(BattleEndFlowTest, AWonBattleShowsTheResultThenTheRewardsAndEndsOnClosing) {
  contexts().progress.ReplacePvpBattleResult(Pvp());
  AfterBattle(kPvpBattle, /*win=*/true);

  EXPECT_TRUE(Shows("resultView/winHeader") && !Shows("resultView/loseHeader"));
  driver().Expect("playerPanel/nameText", "Maple");
  // Beside the points: the win and the streak, but not the pass bonus.
  driver().Expect("playerPanel/ratingText", "1240 <color=#00FF00>+30</color>");
  driver().Expect("enemyPanel/ratingText", "1240 <color=#FF0000>-18</color>");
  EXPECT_TRUE(Shows("playerPanel/playerWin") && !Shows("enemyPanel/playerWin"));

  driver().Tap("BattleEndUI/continueButton");
  driver().Wait(kSettle);
  EXPECT_FALSE(Shows("resultView") || Shows("detailsButton"));
  // The total does include the pass bonus: 24 for the win, 6 for the streak and 5 for the pass
  // make 35, against the 30 shown beside the player's points.
  driver().Expect("rewardsView/totalPoint", "35");
  driver().Expect("rewardsView/totalGold", "60");
  driver().Expect("rewardsForStreak/counterText", "3");
  driver().Expect("rewardsForStreak/rankPoint", "<color=#1BF43E>+6</color>");
  EXPECT_FALSE(Shows("rewardsForFire") || Shows("rewardsView/totalCrystal"));
  EXPECT_EQ(global().gameState().value, GameState::RESULT);

  CloseWith("BattleEndUI/continueButton");
  EXPECT_EQ(global().gameState().value, GameState::END);
}

// A forced element shows its 0, and keeps its line, where a value of 0 would hide both.
TEST_F(BattleEndFlowTest, AForcedRewardShowsEvenAtZero) {
  // Pairs each forcing method with the one element it should reveal, called through a member
  // pointer so that all three run the same steps.
  const struct {
    void (RewardLinePanel::*force)();
    const char* element;
  } cases[] = {{&RewardLinePanel::ShowRankPointsForceForce, "rankPoint"},
               {&RewardLinePanel::ShowKeysForceForce, "keys"},
               {&RewardLinePanel::ShowClanWarPointsForce, "clanWarPoints"}};
  auto& line = Make<RewardLinePanel>(
      R"(<ResultRewardLine name="line" icon="icon_trophy" stringKey="str_result_line_battle"/>)");
  const Node& view = line.node();
  for (const auto& row : cases) {
    // One line serves all cases, and CleanUp hides it when nothing is to be shown. It must
    // therefore be activated and cleared again before each pass, or the previous outcome would
    // leak into the next.
    line.SetActive(true);
    line.Clear();
    line.CleanUp();
    EXPECT_FALSE(view.activeSelf()) << row.element;
    line.SetActive(true);
    line.Clear();
    (line.*row.force)();
    line.CleanUp();
    EXPECT_TRUE(view.activeSelf()) << row.element;
    // Gold is never forced, so it stands as a control that must stay hidden in each case. The
    // string_view makes the comparison below go by text and not by pointer.
    for (const char* element : {"rankPoint", "keys", "clanWarPoints", "gold"}) {
      EXPECT_EQ(Shown(view, element), element == std::string_view(row.element)) << element;
    }
    EXPECT_EQ(TextOf(view, row.element), "0");
  }
}

TEST_F(BattleEndFlowTest, ABattleWithoutRewardsAndTheBackKeyCloseFromTheResultPage) {
  auto result = Pvp();
  // A friendly battle brings no rewards page, so a single tap on the continue button closes the
  // popup from the result page.
  result->friend_ = true;
  contexts().progress.ReplacePvpBattleResult(result);
  AfterBattle(kPvpBattle, /*win=*/false);
  EXPECT_TRUE(Shows("resultView/loseHeader") && !Shows("resultView/winEffect"));
  CloseWith("BattleEndUI/continueButton");
  EXPECT_EQ(global().gameState().value, GameState::END);

  // The first closing left the state at END. Without this reset the last check would pass even if
  // the back key changed nothing.
  global().ReplaceGameState(GameState::RESULT);
  contexts().progress.ReplacePvpBattleResult(Pvp());
  AfterBattle(kPvpBattle, /*win=*/true);
  driver().Back();
  driver().Absent("BattleEndUI", kSettle);
  EXPECT_EQ(global().gameState().value, GameState::END);
}

TEST_F(BattleEndFlowTest, AClanMemberSharesAResultOnceAndNeverASiege) {
  // Membership in a clan is set up first, so the missing share button on the siege below comes
  // from the kind of battle and not from a player without a clan.
  contexts().profile.ReplaceClanCurrent("7", ClanRoleType{}, DateTime());
  contexts().progress.ReplacePvpBattleResult(Pvp());
  AfterBattle(kPvpBattle, /*win=*/true);
  driver().Tap("BattleEndUI/shareButton");
  driver().Tap("DialogPopup/acceptButton");
  driver().Absent("BattleEndUI/shareButton", kSettle);
  driver().Back();
  driver().Absent("BattleEndUI", kSettle);

  auto siege = MakeRef<ClanWarSiegeBattleResult>();
  siege->libBattleId = kSiegeBattle;
  siege->user = User<ClanWarBattleUserInfo>(kOwn, "Maple");
  siege->attackedUser = User<ClanWarBattleUserInfo>(kOther, "Thistle");
  // The sole defender is beaten, which makes the siege won. The win header is expected although
  // false is passed as the outcome below.
  siege->defenders = {Share(ClanWarDefender{.id = 101, .death = true})};
  contexts().progress.ReplaceClanWarSiegeBattleResult(siege);
  AfterBattle(kSiegeBattle, /*win=*/false);
  EXPECT_TRUE(Shows("resultView/winHeader"));
  EXPECT_FALSE(Shows("BattleEndUI/shareButton"));
  EXPECT_EQ(driver().FindAll("enemyPanel/DefenderSlotView").size(), 1u);
}

// A result is stored but no battle is put in the game context, so the popup must stay closed
// instead of opening on half its data.
TEST_F(BattleEndFlowTest, WithoutABattleNothingOpens) {
  contexts().progress.ReplacePvpBattleResult(Pvp());
  SharedUI().battleEnd->InitAfterBattle(contexts(), true);
  driver().Wait(kSettle);
  EXPECT_FALSE(popup().isOpen());
}

TEST_F(BattleEndFlowTest, AResultFromTheChatIsReadOnlyAndEndsNoBattle) {
  global().ReplaceGameState(GameState::NONE);
  // The flag picks whose side fills the player panel: with false it is the loser, Cobalt, even
  // though the signed-in player is the winner.
  popup().InitPvp(contexts(), Pvp(), /*win=*/false);
  driver().Wait(kSettle);
  driver().Expect("playerPanel/nameText", "Cobalt");
  EXPECT_FALSE(Shows("BattleEndUI/shareButton"));
  driver().Tap("BattleEndUI/detailsButton");
  driver().Wait(kSettle);
  EXPECT_TRUE(Shows("playerPanel/statistic") && Shows("detailsTint"));
  CloseWith("BattleEndUI/continueButton");
  // In the menu, END would count the player as busy until the next battle.
  EXPECT_EQ(global().gameState().value, GameState::NONE);

  // The popup was last closed on its statistics face. Opening it again must start from the
  // information face with the tint gone.
  popup().InitPvp(contexts(), Pvp(), /*win=*/true);
  driver().Wait(kSettle);
  EXPECT_TRUE(Shows("playerPanel/info") && !Shows("detailsTint"));
  driver().Tap("BattleEndUI/detailsButton");
  driver().Wait(kSettle);
  EXPECT_TRUE(Shows("playerPanel/statistic"));
}

TEST_F(BattleEndFlowTest, DamageRowsGoLargestFirstAndOnlyAsManyAsTheDeckHas) {
  popup().InitPvp(contexts(), Pvp(), /*win=*/true);
  driver().Wait(kSettle);
  driver().Tap("BattleEndUI/detailsButton");
  driver().Wait(kSettle);
  // Sorted, the damages read 900, 400, 100, 50, 0, so row 0 shows 900 and row 4 shows 0. A tower
  // that dealt nothing still gets its row.
  EXPECT_EQ(driver().FindAll("playerPanel/BattleTowerDamageStatisticUI").size(), 5u);
  driver().Expect("playerPanel/BattleTowerDamageStatisticUI[0]/progressText", "900");
  driver().Expect("playerPanel/BattleTowerDamageStatisticUI[4]/progressText", "0");
  driver().Expect("playerPanel/totalDmgText", "1.45 K");
  // Halves go to the even neighbour.
  driver().Expect("playerPanel/critDmgText", "12%");
  CloseWith("BattleEndUI/continueButton");

  // A smaller deck, and a side that dealt nothing.
  auto result = Pvp(/*ownTowers=*/3);
  // All damages are 0, so a bar length taken as a share of the largest or of the total would
  // divide zero by zero. The ends of the bars must come out as 0.
  result->userStatistics = {Statistic(kOwn, {0, 0, 0})};
  popup().InitPvp(contexts(), result, /*win=*/true);
  driver().Wait(kSettle);
  driver().Tap("BattleEndUI/detailsButton");
  driver().Wait(kSettle);
  const auto rows = driver().FindAll("playerPanel/BattleTowerDamageStatisticUI");
  ASSERT_EQ(rows.size(), 3u);
  for (Node* row : rows) {
    EXPECT_EQ(row->Require<BattleTowerDamageStatisticUI>().endValue(), 0);
  }
  // Without statistics the other side stays on its information face.
  EXPECT_TRUE(Shows("enemyPanel/info") && !Shows("enemyPanel/statistic"));
}

TEST_F(BattleEndFlowTest, TheLeagueBarRunsFromTheLastShownValuesOrElseFromTheCurrentOnes) {
  ProfileContext& profile = contexts().profile;
  // These are the current values, league 3 with 45 points. The previous ones stay unset for the
  // first opening, so the bar starts and ends at 45.
  profile.ReplaceLeague(3);
  profile.ReplaceLeaguePoints(45);
  auto result = MakeRef<LeaguesBattleResult>();
  result->libBattleId = kLeaguesBattle;
  result->winner = User<PvpUserInfo>(kOwn, "Maple");
  result->looser = User<PvpUserInfo>(kOther, "Cobalt");
  result->win = MakeRef<LeaguesBattleResultWin>();
  result->loose = MakeRef<LeaguesBattleResultLoose>();
  contexts().progress.ReplaceLeaguesBattleResult(result);

  // Rejoined after a restart: the leagues screen has shown nothing yet.
  AfterBattle(kLeaguesBattle, /*win=*/true);
  driver().Tap("BattleEndUI/continueButton");
  driver().Wait(0.5f);
  driver().Expect("leagueProgress/count", "45/200");
  CloseWith("BattleEndUI/continueButton");

  // Now the bar has to travel from league 2 with 70 points to league 3 with 45, passing through a
  // promotion.
  profile.ReplaceLeaguePrev(2);
  profile.ReplaceLeaguePointsPrev(70);
  global().ReplaceGameState(GameState::RESULT);
  AfterBattle(kLeaguesBattle, /*win=*/true);
  driver().Tap("BattleEndUI/continueButton");
  // Half a second catches the animation while the old league's icon is still up. A full settle
  // here would find the new icon already in place.
  driver().Wait(0.5f);
  EXPECT_TRUE(Shows("leagueAnimation"));
  EXPECT_EQ(driver().FindAll("leagueIcon")[0]->Require<Image>().sprite(),
            Service<SpriteLibrary>().Get("icon_league_2"));
  driver().Wait(kSettle);
  driver().Expect("leagueProgress/count", "45/200");
  EXPECT_EQ(driver().FindAll("leagueIcon")[0]->Require<Image>().sprite(),
            Service<SpriteLibrary>().Get("icon_league_3"));
  EXPECT_FALSE(Shows("leagueAnimation"));
  // Read, never written.
  EXPECT_EQ(profile.leaguePrev().value, 2);
  EXPECT_EQ(profile.leaguePointsPrev().value, 70);
}

// The outcome sounds over the menu's music as the popup comes up.
TEST_F(BattleEndFlowTest, TheOutcomeSounds) {
  // A sound counts as played once the manager holds a time above zero for its hash.
  const auto played = [](const char* sound) {
    return SoundManager::Instance().GetSoundTime(StringHash(sound)) > 0;
  };
  contexts().profile.ReplaceOptions(MakeRef<OptionsSaveData>());
  contexts().progress.ReplacePvpBattleResult(Pvp());
  AfterBattle(kPvpBattle, /*win=*/false);
  // The defeat goes first so that the victory sound can be seen to be absent before the second
  // opening plays it. The stored result is the same both times, so the flag alone chooses the
  // sound.
  EXPECT_TRUE(played("defeat") && !played("victory"));
  driver().Back();
  driver().Absent("BattleEndUI", kSettle);

  global().ReplaceGameState(GameState::RESULT);
  AfterBattle(kPvpBattle, /*win=*/true);
  EXPECT_TRUE(played("victory"));
}

TEST_F(BattleEndFlowTest, ACoopResultIsNeitherWonNorLost) {
  auto result = MakeRef<CoopBattleResult>();
  result->wave = 17;
  // The player is listed second on purpose: the own id passed to InitCoop, not the order of the
  // list, decides who fills the player panel.
  result->users = {User<CoopUserInfo>(kOther, "Juniper"), User<CoopUserInfo>(kOwn, "Maple")};
  popup().InitCoop(contexts(), result, kOwn);
  driver().Wait(kSettle);
  EXPECT_FALSE(Shows("resultView/winHeader") || Shows("resultView/loseHeader"));
  driver().Expect("resultView/coopWave", "Wave 17");
  driver().Expect("playerPanel/nameText", "Maple");
  driver().Expect("enemyPanel/nameText", "Juniper");
  EXPECT_FALSE(Shows("BattleEndUI/playerWin"));
  EXPECT_TRUE(Shows("resultView/winEffect"));
  CloseWith("BattleEndUI/continueButton");

  // With no partner in the list the enemy panel must be hidden, not left showing Juniper from the
  // previous opening.
  result->users = {User<CoopUserInfo>(kOwn, "Maple")};
  popup().InitCoop(contexts(), result, kOwn);
  driver().Wait(kSettle);
  EXPECT_TRUE(Shows("playerPanel") && !Shows("enemyPanel"));
}

}  // namespace
}  // namespace qx
