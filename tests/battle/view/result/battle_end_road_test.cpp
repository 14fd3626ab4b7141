#include "battle/net/client_battle_test.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/lib_battle.h"
#include "data/rest/pvp.h"

namespace qx {
namespace {

// From a battle's stored result, through the popup, back to the menu.
class BattleEndRoadTest : public ClientBattleTest {
 protected:
  void SetUp() override {
    ClientBattleTest::SetUp();
    SharedUI().StartRoutine(SharedUI().InitPopups());
    Await([] { return static_cast<bool>(SharedUI().battleEnd); });
    StartBattle(library->globals->firstTutorialBattleId);
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
    // The server's first events would have let the battle begin.
    GlobalExtension::SetWaiting(global(), WaitingSource::BATTLE, false);
  }

  // As the profile leaves it: the answer first, then the outcome.
  void EndBattle(bool win) {
    const String ownId = contexts().progress.playerInfo().value->userId;
    auto result = MakeRef<PvpBattleResult>();
    result->libBattleId = contexts().game.battle().libBattle->id;
    result->winner = MakeRef<PvpUserInfo>();
    result->looser = MakeRef<PvpUserInfo>();
    (win ? result->winner : result->looser)->userId = ownId;
    result->win = MakeRef<PvpBattleResultWin>();
    result->loose = MakeRef<PvpBattleResultLoose>();
    contexts().progress.ReplacePvpBattleResult(result);
    global().ReplaceGameState(win ? GameState::WIN : GameState::LOOSE);
    SharedUI().battleEnd->InitAfterBattle(contexts(), win);
    driver().Until("BattleEndUI/continueButton", 5);
  }
};

TEST_F(BattleEndRoadTest, ClosingTheResultReturnsToTheMenu) {
  EndBattle(/*win=*/false);
  driver().Tap("BattleEndUI/continueButton");
  driver().Tap("BattleEndUI/continueButton");
  ExpectCleanMenu();
  EXPECT_FALSE(SharedUI().battleEnd->isOpen());
}

TEST_F(BattleEndRoadTest, ALostConnectionTakesTheOpenResultAlong) {
  EndBattle(/*win=*/true);
  global().ReplaceGameState(GameState::DISCONNECT);
  ExpectCleanMenu();
  driver().Absent("BattleEndUI", 5);
}

}  // namespace
}  // namespace qx
