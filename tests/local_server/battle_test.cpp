#include "battle_server.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/wire/inputs.h"
#include "support/expect_error.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

TEST_F(BattleServer, AWinIsPaidOnceAndReadsTheSameForEverybody) {
  const int goldBefore = Load(player).currency->gold;
  StartAgainstBot(kPvpBattle, true);
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::PvpBattleResult>(player, battleId);
  EXPECT_EQ(result.winner->userId, player.userId);
  EXPECT_GT(result.win->goldDelta, 0);
  EXPECT_GT(result.win->points, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::PvpBattleResult>(other, battleId)),
            Json::Write(result));
  const SaveGetRes after = Load(player);
  EXPECT_EQ(after.currency->gold, goldBefore + result.win->goldDelta);
  EXPECT_EQ(after.pvp->wins, 1);
  EXPECT_THROW(AskResult<endpoint::CoopBattleResult>(player, battleId), Error);
}

TEST_F(BattleServer, TwoPlayersStartTogetherAndTheOneWhoStaysAwayLoses) {
  OpenRoom(kPvpBattle);
  CatchUp();
  const String creatorId = player.userId;
  const auto creatorLink = std::move(link);
  player = SignIn("second");
  Connect();
  link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(Beginner());
  Say(NBattleCommandData{NBattleCommand::START});
  const auto start = Await<BattleStartData>();
  EXPECT_EQ(start.creator, creatorId);
  EXPECT_EQ(start.enemyInfo->userId, player.userId);

  Say(NBattleCommandData{NBattleCommand::READY});
  CatchUp();
  EXPECT_TRUE(heard[BATTLE_COMMAND].empty());
  creatorLink->Close();
  Await(BATTLE_COMMAND);
  clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
  const auto result = AskResult<endpoint::PvpBattleResult>(player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, creatorId);
  EXPECT_EQ(Load(player).pvp->wins, 1);
}

TEST_F(BattleServer, ACoopBattleRunsToAStoredResult) {
  const int goldBefore = Load(player).currency->gold;
  StartAgainstBot(kCoopBattle);
  const String battleId = Await<BattleEndData>().battleId;
  const auto result = AskResult<endpoint::CoopBattleResult>(player, battleId);
  ASSERT_EQ(result.users.count(), 2);
  EXPECT_GT(result.userStatistics[1]->build, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::CoopBattleResult>(other, battleId)),
            Json::Write(result));
  EXPECT_EQ(Json::Write(AskResult<endpoint::CoopBattleResult>(player, battleId)),
            Json::Write(result));
  const CoopUserInfo& own = *result.users[0];
  EXPECT_EQ(own.userId, player.userId);
  const SaveGetRes after = Load(player);
  EXPECT_EQ(after.coop->bestWave, result.wave);
  EXPECT_EQ(after.currency->gold, goldBefore + own.goldDelta);
  EXPECT_EQ(own.goldDelta, own.goldWaveDelta + own.goldFireDelta + own.goldBpbonusDelta +
                               own.goldPremiumDelta + own.goldClanBonusDelta);

  // The server refills the key storage by itself.
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const LibCoop& coop = *library->coop;
  const int keysTaken = after.coop->keysTake;
  ASSERT_GT(keysTaken, 0);
  clock.Advance(TimeSpan{coop.restoreHours * kTicksPerHour + kTicksPerSecond});
  EXPECT_EQ(Load(player).coop->keysTake, std::max(keysTaken - coop.restoreCount, 0));
}

TEST_F(BattleServer, GarbledAndForbiddenInputsChangeNothing) {
  StartAgainstBot(kPvpBattle);
  Await(NEXT_BOSS);
  GetReady();
  for (const NCommand command : {BATTLE_COMMAND, INPUT_TOWER_BUILD, INPUT_SERVICE}) {
    for (const Bytes& garbled : {Bytes{0xc1}, Bytes{0xc0}, Bytes{}}) {
      const ExpectError logged("RoomLogic");
      Say(command, garbled);
      CatchUp();
    }
  }
  Say(PLAYER_HEALTH, {0x92, 0x00, 0xc2});
  Say(InputTowerMergeData{7, 7});
  Say(NServiceCommand::WIN, ServiceWinData{});
  Say(InputTowerBuildData{});
  Say(NServiceCommand::LOOSE, ServiceLooseData{});

  const auto result = AskResult<endpoint::PvpBattleResult>(player, Await<BattleEndData>().battleId);
  EXPECT_EQ(result.looser->userId, player.userId);
  EXPECT_EQ(result.userStatistics[0]->build, 1);
}

TEST_F(BattleServer, ARejoinGetsTheSnapshotAndHoldsTheBattleUntilReady) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  link->Send(RoomsProtocol::Leave{});
  link->Send(RoomsProtocol::Join{"room", true});
  Say(BattleConnectData{});
  Await(BATTLE_CONNECT);
  Say(NBattleCommandData{NBattleCommand::START});
  EXPECT_TRUE(Await<BattleStartData>().reconnect);
  Await(BATTLE_RESTORE);
  GetReady();
  EXPECT_GT(Await<BattleSyncData>().time, 0);
}

TEST_F(BattleServer, ServiceCommandsRearrangeATutorialBoard) {
  StartAgainstBot(kPvpBattle, true);
  Say(NServiceCommand::LOCK_ENEMY, ServiceLockEnemyData{true});
  Await(MONSTER_SPAWN);
  Say(NServiceCommand::TIME_PAUSE, ServiceTimePauseData{true});
  CatchUp();
  heard.clear();
  Say(NServiceCommand::BUILD_TOWER, ServiceBuildTowerData{2, true});
  Say(NServiceCommand::TIER_UP_PLAYER, ServiceTierUpPlayerData{});
  Say(NServiceCommand::CLEAR_FIELDS, ServiceClearFieldsData{});
  Say(NServiceCommand::RESET_WAVES, ServiceResetWavesData{});
  for (const NCommand event : {TOWER_BUILD, TOWER_CHANGE_TIER, TOWER_DESTROY, MONSTER_DEATH}) {
    Await(event);
  }
  EXPECT_EQ(Await<BattleSyncData>().time, Await<BattleSyncData>().time);
}

}  // namespace
}  // namespace qx::local
