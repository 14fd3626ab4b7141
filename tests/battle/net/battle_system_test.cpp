/*
 * Starts a client battle through the fixture, then checks the shared contexts and the sent
 * messages for a normal end, a disconnect during loading and an id that throws.
 */
#include "battle/net/client_battle_test.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"

namespace qx {
namespace {

TEST_F(ClientBattleTest, ReportsReadyOnceItsSceneIsUpAndReturnsToTheMenuAtTheEnd) {
  StartBattle(library->globals->firstTutorialBattleId);
  EXPECT_EQ(contexts().progress.battleMeta().num, 3);
  EXPECT_FALSE(contexts().game.hasBattle());

  AwaitState(GameState::WAIT);
  EXPECT_TRUE(contexts().game.hasBattle() && global().hasGame());
  EXPECT_EQ(global().waiting().value, WaitingSource::BATTLE);
  // ElementsAre matches the whole list, so a repeated READY or any other message sent by now fails
  // the test.
  EXPECT_THAT(sent, testing::ElementsAre(
                        MPSerializer::Serialize(NBattleCommandData{NBattleCommand::READY})));
  EXPECT_THAT(Events(), testing::Contains("Battle start"));

  Await([] { return global().loading().value == LoadingState::NONE; });
  global().ReplaceGameState(GameState::END);
  ExpectCleanMenu();
}

TEST_F(ClientBattleTest, ADropDuringTheLoadLeavesNoEntityForTheNextBattle) {
  StartBattle(library->globals->firstTutorialBattleId);
  // Nothing is awaited after the start, so the drop lands before READY has been sent.
  global().ReplaceGameState(GameState::DISCONNECT);
  ExpectCleanMenu();
  EXPECT_TRUE(sent.empty());
}

TEST_F(ClientBattleTest, AnUnknownBattleChangesNothing) {
  EXPECT_THROW(StartBattle(-1), Error);
  EXPECT_EQ(global().gameState().value, GameState::NONE);
}

}  // namespace
}  // namespace qx
