// The network controller of the real client against the local server, over real sockets: the ways
// into a battle, out of it, and back after a loss.
#include "battle/core/network_extension.h"
#include "battle/net/network_controller.h"
#include "core/client_test.h"
#include "data/wire/service_commands.h"
#include "engine/storage/settings.h"

namespace qx {
namespace {

class NetworkFlowsTest : public ClientTest {
 protected:
  NetworkFlowsTest() { playsBattles = true; }

  static NetworkController& network() { return *contexts().network.networkController().value; }
  static RoomsService& rooms() { return Service<RoomsService>(); }
  static GameState state() { return global().gameState().value; }
  void AwaitState(GameState awaited) {
    Await([awaited] { return state() == awaited; });
  }
  static void Surrender() {
    NetworkExtension::SendCommand(
        contexts(), MPSerializer::ToServicePacket(NServiceCommand::LOOSE, ServiceLooseData{}));
  }
};

TEST_F(NetworkFlowsTest, ANewPlayerWhoseConnectionDropsBeforeTheFirstBattleIsAskedAgain) {
  Boot();
  ASSERT_EQ(global().sceneState().value, SceneState::NONE);
  rooms().Disconnect();
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(global().sceneState().value, SceneState::BATTLE);
  EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
}

TEST_F(NetworkFlowsTest, AResultThatComesAfterTheConnectionIsLostStillCounts) {
  Boot();
  AwaitState(GameState::BATTLE);
  Surrender();
  AwaitState(GameState::RESULT);
  // What the end of the connection does, before the answer to the result request is read.
  global().ReplaceGameState(GameState::DISCONNECT);
  rooms().Disconnect();
  Await([] { return contexts().profile.tutorial().pvpBattleNum == 1; });
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  EXPECT_EQ(state(), GameState::NONE);

  Boot();
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
}

}  // namespace
}  // namespace qx
