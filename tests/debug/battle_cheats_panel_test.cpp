/*
 * Starts a battle with the cheats on and checks that the panel's buttons and the tutorial's steps
 * change the client's own state and send the matching service record. The fixture puts its own
 * sink in place of the network's and keeps the service commands that pass through it. The tests
 * then unpack the latest record and compare it with the state that the client shows.
 */
#include "debug/battle_cheats_panel.h"

#include "battle/net/client_battle_test.h"
#include "core/global_extension.h"
#include "data/meta/lib_tutorial.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/packets.h"
#include "data/wire/service_commands.h"
#include "engine/scene/stage.h"
#include "support/hex.h"
#include "ui/menu/tutorial_steps.h"

namespace qx {
namespace {

constexpr int kPvpBattleId = 1;

// A PvP battle of the cheats flag, whose commands to the server are kept.
class BattleCheatsTest : public ClientBattleTest {
 protected:
  void SetUp() override {
    ClientBattleTest::SetUp();
    global().ReplaceCheats(true);
    // The sink is in place before the battle starts. It keeps only the service commands and drops
    // the others.
    contexts().network.eventSink = [this](std::uint8_t command, Bytes record) {
      if (static_cast<NCommand>(command) == NCommand::INPUT_SERVICE) {
        services.push_back(std::move(record));
      }
    };
    StartBattle(kPvpBattleId);
    AwaitState(GameState::WAIT);
    Await([] { return global().loading().value == LoadingState::NONE; });
    // The battle is moved from waiting to running by hand, and the waiting mark is taken away with
    // it, once the loading has ended.
    global().ReplaceGameState(GameState::BATTLE);
    GlobalExtension::SetWaiting(global(), WaitingSource::BATTLE, false);
    // Whatever was sent during the start is forgotten, so the tests can count from zero.
    services.clear();
  }

  // The buttons are named by the number of their enum value, so reordering the enum renames them.
  // The panel must be open.
  void Cheat(BattleCheat cheat) {
    driver().Tap("BattleCheatsPanel/cheat" + std::to_string(static_cast<int>(cheat)));
  }
  // At least one record must have been kept, since the last element of an empty vector must not be
  // read.
  ServicePacketData Last() const {
    return *MPSerializer::Deserialize<ServicePacketData>(services.back());
  }
  template <class Payload>
  Payload LastPayload() const {
    // The payload is packed within the outer record, so it is unpacked in a second step. The
    // caller has to name the type that belongs to the command.
    return *MPSerializer::Deserialize<Payload>(Last().data.items());
  }

  std::vector<Bytes> services;
};

TEST_F(BattleCheatsTest, EachButtonSendsItsCommandAfterTheOwnChange) {
  driver().Tap("cheatsButton");
  driver().Until("BattleCheatsPanel", 1);

  Cheat(BattleCheat::TIME_X5);
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(ToHex(services.back()), "9205c40691ca40a00000");
  EXPECT_EQ(Stage::Current().timeScale(), 5);
  Cheat(BattleCheat::TIME_X1);
  EXPECT_EQ(Stage::Current().timeScale(), 1);

  Cheat(BattleCheat::GOD_PLAYER);
  EXPECT_TRUE(contexts().progress.isGodPlayer());
  EXPECT_EQ(Last().cmd, NServiceCommand::GOD_PLAYER);
  EXPECT_TRUE(LastPayload<ServiceGodPlayerData>().god);
  driver().Expect("BattleCheatsPanel/cheat0", "God player: on");
  // The button is a switch: the second tap sends false.
  Cheat(BattleCheat::GOD_PLAYER);
  EXPECT_FALSE(LastPayload<ServiceGodPlayerData>().god);

  // The value is read before the cheat, as the sum of 1000 is added to whatever the enemy has.
  const int vitalPower = contexts().progress.playerVitalPower().value;
  Cheat(BattleCheat::ADD_VP_ENEMY);
  EXPECT_EQ(contexts().progress.enemyVitalPower().value, vitalPower + 1000);
  EXPECT_EQ(LastPayload<ServiceVpData>().vp, 1000);

  Cheat(BattleCheat::ET3);
  EXPECT_EQ(Last().cmd, NServiceCommand::BUILD_TOWER);
  // The buttons count places from 1 and the record from 0, so ET3 sends index 2 and PT1 sends
  // index 0. The player flag tells the sides apart.
  EXPECT_EQ(LastPayload<ServiceBuildTowerData>().index, 2);
  EXPECT_FALSE(LastPayload<ServiceBuildTowerData>().player);
  Cheat(BattleCheat::PT1);
  EXPECT_EQ(LastPayload<ServiceBuildTowerData>().index, 0);
  EXPECT_TRUE(LastPayload<ServiceBuildTowerData>().player);

  // The frame counter is no command.
  const std::size_t sent = services.size();
  const bool fps = global().fps().value;
  Cheat(BattleCheat::FPS);
  EXPECT_EQ(global().fps().value, !fps);
  EXPECT_EQ(services.size(), sent);
}

TEST_F(BattleCheatsTest, TheTutorialsGodModeSendsOnlyWhatChanges) {
  // Both modes are off already, so a step that asks for off sends nothing.
  LibTutorialStep step{.type = TutorialStepType::GOD_MODE, .intParameters = {0, 0}};
  TutorialSteps::Perform(contexts(), step);
  EXPECT_TRUE(services.empty());

  // Only the first parameter changes, so one record goes out, for the player's side, and none for
  // the enemy's.
  step.intParameters = {1, 0};
  TutorialSteps::Perform(contexts(), step);
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(Last().cmd, NServiceCommand::GOD_PLAYER);

  // The record carries the health as the step gives it; the side shows what it can have.
  step = {.type = TutorialStepType::HEALTH_SET_ENEMY, .intParameters = {50}};
  TutorialSteps::Perform(contexts(), step);
  EXPECT_EQ(LastPayload<ServiceHealthSetData>().health, 50);
  EXPECT_EQ(contexts().progress.enemyHealth().current, contexts().progress.enemyHealth().max);
}

}  // namespace
}  // namespace qx
