#include "battle/net/network_controller.h"

#include "battle/net/room_filters.h"
#include "core/client_test.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_modes.h"
#include "data/wire/service_commands.h"
#include "engine/base/log.h"
#include "engine/storage/settings.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/tcp_controller.h"
#include "support/hex.h"

namespace qx {
namespace {

class NetworkTest : public ClientTest {
 protected:
  static NetworkController& network() { return *contexts().network.networkController().value; }
  static bool connected() { return contexts().network.connected().value; }
  void AwaitState(GameState state) {
    Await([state] { return global().gameState().value == state; });
  }
  // The rooms server goes away after the start, and stays away until the automatic tries are spent
  // and the player is asked.
  void LoseTheServerUntilThePlayerIsAsked() {
    Boot();
    closedRooms.reachable = false;
    closedRooms.attempts = 0;
    closedRooms.Disconnect();
    driver().Until("disconnect/actionButton", 10);
  }
};

TEST_F(NetworkTest, TheFirstBattleEndsInAResultAndTheNextSurvivesAPause) {
  playsBattles = true;
  Boot();
  AwaitState(GameState::BATTLE);
  Await([] { return global().ping().count > 0; });
  EXPECT_EQ(global().waiting().value, WaitingSource::NONE);

  network().SendServiceCommand(NServiceCommand::LOOSE, ServiceLooseData{});
  AwaitState(GameState::LOOSE);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);

  global().ReplaceGameState(GameState::END);
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  driver().Wait(1);
  network().StartTrainingFight(LibraryOf(contexts()).pvp->battleId,
                               ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP), true);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  game().app().SetPaused(true);
  driver().Wait(1);
  game().app().SetPaused(false);
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);

  // The local server keeps its rooms through the game's restart, so the battle goes on.
  Boot();
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
}

TEST_F(NetworkTest, AServiceCommandLeavesInItsEnvelopeAtTheFramesEnd) {
  Boot();
  closedRooms.flushed.clear();
  network().SendServiceCommand(NServiceCommand::TIME_SCALE, ServiceTimeScaleData{5});
  network().SendServiceCommand(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_TRUE(closedRooms.flushed.empty());
  Await([this] { return !closedRooms.flushed.empty(); });
  ASSERT_EQ(closedRooms.flushed.size(), 2u);
  constexpr std::uint8_t kInputService = 95;
  EXPECT_EQ(closedRooms.flushed[0].first, kInputService);
  EXPECT_EQ(ToHex(closedRooms.flushed[0].second), "9205c40691ca40a00000");
  EXPECT_EQ(ToHex(closedRooms.flushed[1].second), "9207c40190");
}

TEST_F(NetworkTest, AsksThePlayerAfterFourFailedAttempts) {
  LoseTheServerUntilThePlayerIsAsked();
  EXPECT_EQ(closedRooms.attempts, 4);
  EXPECT_FALSE(connected());

  closedRooms.reachable = true;
  driver().Tap("disconnect/actionButton");
  Await(connected);
}

// Asked, the player may not be there to tap: the game goes on trying now and then, and a server
// back after a long while is taken up, the question closed.
TEST_F(NetworkTest, AServerBackAfterThePlayerWasAskedIsFoundAgainWithoutTheTap) {
  LoseTheServerUntilThePlayerIsAsked();
  // A try every five seconds.
  driver().Wait(12);
  EXPECT_EQ(closedRooms.attempts, 6);
  EXPECT_FALSE(connected());
  EXPECT_FALSE(driver().FindAll("disconnect/actionButton").empty());
  closedRooms.reachable = true;
  Await(connected);
  driver().Absent("disconnect", 2);
  EXPECT_EQ(closedRooms.attempts, 7);
}

// A server that stands still answers no try, and each would wait long for its silence to end it:
// the player is asked all the same once the connection has been lost a while.
TEST_F(NetworkTest, AServerThatStandsStillIsToldOnceTheConnectionHasBeenLostAWhile) {
  Boot();
  closedRooms.answers = false;
  closedRooms.attempts = 0;
  closedRooms.Drop();
  driver().Wait(6);
  EXPECT_TRUE(driver().FindAll("disconnect").empty());
  EXPECT_EQ(closedRooms.attempts, 1);
  driver().Until("disconnect/actionButton", 4);
  EXPECT_FALSE(connected());
  closedRooms.answers = true;
  driver().Tap("disconnect/actionButton");
  Await(connected);
  driver().Absent("disconnect", 2);
}

// The tries wait longer each time, so that a server away for a few seconds, as it restarts, is
// found again without a word to the player.
TEST_F(NetworkTest, AServerAwayForAFewSecondsIsFoundAgainWithoutAsking) {
  Boot();
  closedRooms.reachable = false;
  closedRooms.attempts = 0;
  closedRooms.Disconnect();
  // At once, and a second later.
  driver().Wait(2);
  EXPECT_FALSE(connected());
  EXPECT_EQ(closedRooms.attempts, 2);
  closedRooms.reachable = true;
  Await(connected);
  EXPECT_TRUE(driver().FindAll("disconnect").empty());
  EXPECT_EQ(closedRooms.attempts, 3);
}

// The start takes the region of the lowest ping, and keeps the ping of each for the settings.
TEST_F(NetworkTest, TheFastestRegionIsTakenAndAnotherCanBeChosen) {
  closedRooms.pingsMs = {40, 12};
  Boot();
  std::vector<std::pair<std::string, int>> regions;
  for (const RoomsRegion& region : network().Regions()) {
    regions.emplace_back(region.code, region.pingMs);
  }
  EXPECT_THAT(regions, testing::ElementsAre(std::pair<std::string, int>{"local", 40},
                                            std::pair<std::string, int>{"local-2", 12}));
  ASSERT_NE(network().BestRegion(), nullptr);
  EXPECT_EQ(network().BestRegion()->code, "local-2");
  EXPECT_EQ(network().Region, "local-2");
  EXPECT_EQ(Service<Settings>().GetString("region"), "local-2");
  EXPECT_EQ(network().RegionCodeToName("local"), "Local");
  EXPECT_EQ(network().RegionCodeToName("moon"), "");
}

TEST_F(NetworkTest, RefusesARegionThatTheServerListLacks) {
  Boot();
  EXPECT_FALSE(network().ChangeRegion("moon"));
  EXPECT_EQ(network().Region, "local");
  EXPECT_EQ(closedRooms.state(), RoomsState::Connected);
}

// The server hangs up on a push connection whose claim no request of the player's session bears
// out within 30 s, and an idle player's client sends nothing else: so resuming asks the server
// again, as starting does, and the connection made then stays.
TEST_F(NetworkTest, ThePushConnectionOfAResumedClientStays) {
  constexpr float kLongerThanTheServersWait = 75;
  Boot();
  TcpController& push = *contexts().network.tcpController().value;
  const auto isConnected = [&] {
    return push.ConnectionState() == TcpController::State::CONNECTED;
  };
  Await(isConnected);
  // Longer than the requests of the start can bear out a claim.
  game().app().SetPaused(true);
  driver().Wait(kLongerThanTheServersWait);
  EXPECT_FALSE(isConnected());

  int attempts = 0;
  const LogSink sink([&](LogLevel, std::string_view line) {
    attempts += line.starts_with("Connecting to") ? 1 : 0;
  });
  game().app().SetPaused(false);
  Await(isConnected);
  int dropped = 0;
  driver().StepUntil(
      [&] {
        dropped += isConnected() ? 0 : 1;
        return false;
      },
      kLongerThanTheServersWait);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(dropped, 0);
}

TEST(RoomFilters, LeaveOutAnOpponentWhoseIdWouldChangeThem) {
  const LibPvP pvp{.battleId = 7, .mmRankMin = {1, 2}, .mmRankMax = {3, 4}};
  EXPECT_EQ(RoomFilters::PvP(pvp, 2, {"ann", "x' AND C0 == '1", "bob"}, true, "1_DEV"),
            "C0 == 7 AND C1 >= 2 AND C1 <= 4 AND C3 != 'ann' AND C3 != 'bob' AND C3 == 'BOT'"
            " AND C5 == '1_DEV'");
}

}  // namespace
}  // namespace qx
