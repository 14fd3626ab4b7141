/*
 * Plays battles on the local server from sign-in to the stored result. What a test says or awaits
 * goes through `me`, so changing players means pointing `me` at another client. The server's clock
 * moves only when a test steps or advances it. The usual path opens a room, meets the bot or a
 * joiner, says READY, ends the battle by a service command and reads the result by the id in the
 * end event. A new account is a beginner, whose bot room is a tutorial room that heeds more
 * service commands, until Graduate or its paid battles end that.
 */
#include "battle_server.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/player/player_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "data/wire/inputs.h"
#include "data/wire/tower_events.h"
#include "support/expect_error.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

TEST_F(BattleServer, AWinIsPaidOnceAndReadsTheSameForEverybody) {
  const int goldBefore = Load(me->player).currency->gold;
  StartAgainstBot(kPvpBattle);
  // A new account's bot room is a tutorial room, so the command is heeded and leads to the end of
  // the battle.
  Say(NServiceCommand::HEALTH_SET_ENEMY, ServiceHealthSetData{0});
  const String battleId = Await<BattleEndData>().battleId;

  const auto result = AskResult<endpoint::PvpBattleResult>(me->player, battleId);
  EXPECT_EQ(result.winner->userId, me->player.userId);
  EXPECT_GT(result.win->goldDelta, 0);
  EXPECT_GT(result.win->points, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::PvpBattleResult>(other, battleId)),
            Json::Write(result));
  const SaveGetRes after = Load(me->player);
  // The result has been read twice, and the gold has risen by one win only: reading it pays
  // nothing again.
  EXPECT_EQ(after.currency->gold, goldBefore + result.win->goldDelta);
  EXPECT_EQ(after.pvp->wins, 1);
  // The id belongs to a PvP battle, so the coop endpoint must not answer for it.
  EXPECT_THROW(AskResult<endpoint::CoopBattleResult>(me->player, battleId), Error);
}

TEST_F(BattleServer, OnlyTheUserWhoseSessionItShowsMayConnect) {
  // This copy keeps the session that the later sign-in of the same account ends.
  const Player ann = me->player;
  const Player bob = Enter("second").player;
  const Player annAgain = SignIn("first");  // which ends the first session
  // Only a user together with that user's running session may pass. An ended session, somebody
  // else's, none at all and the user's own id in its place are refused.
  const struct {
    String userId;
    String session;
    bool isAccepted;
  } cases[] = {{annAgain.userId, annAgain.session, true},
               {ann.userId, ann.session, false},
               {ann.userId, bob.session, false},
               {bob.userId, "", false},
               {bob.userId, bob.userId, false}};
  for (const auto& [userId, session, isAccepted] : cases) {
    Client& client = clients.emplace_back();
    Connect(client, userId, session);
    // An accepted client is done at its first message. A refused one is stepped on until its link
    // closes, so that a second message would be caught. The limit of 100 steps is ten seconds of
    // the clock.
    for (int step = 0; step < 100 && (client.messages.empty() || !isAccepted); ++step) {
      if (client.link->isClosed()) {
        break;
      }
      Step();
    }
    ASSERT_EQ(client.messages.size(), 1) << session.c_str();
    if (isAccepted) {
      EXPECT_EQ(client.messages[0].kind, RoomsProtocol::Kind::IN_LOBBY);
      continue;
    }
    const auto refused = client.messages[0].As<RoomsProtocol::Refused>();
    EXPECT_EQ(refused.request, RoomsProtocol::Kind::HELLO);
    EXPECT_EQ(refused.reason, RoomRefusal::NOT_SIGNED_IN);
    EXPECT_TRUE(client.link->isClosed()) << session.c_str();
  }
}

TEST_F(BattleServer, TwoPlayersStartTogetherAndTheOneWhoStaysAwayLoses) {
  // Clients live in a std::list, so this reference stays valid when Enter adds another.
  Client& creator = *me;
  OpenRoom(kPvpBattle, {.tutorial = true});
  CatchUp();
  Enter("second");
  // The filter looks at the room property C0, into which CreateRoom writes the battle's id.
  me->link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  StartAsJoiner(creator);

  Say(NBattleCommandData{NBattleCommand::READY});
  CatchUp();
  EXPECT_TRUE(me->heard[BATTLE_COMMAND].empty());
  // Against a person no room is a tutorial room, whatever its creator says.
  me = &creator;
  Say(NServiceCommand::WIN, ServiceWinData{});
  me = &clients.back();
  CatchUp();
  // The creator goes away without having said READY; the start still has to reach the player who
  // stays.
  creator.link->Close();
  Await(BATTLE_COMMAND);
  // One jump covers the whole two minutes that a seat is kept, after which the absent player has
  // lost.
  clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, creator.player.userId);
  EXPECT_EQ(Load(me->player).pvp->wins, 1);
}

// A client closed as its search found the match is away before the battle has begun for it, still
// at its start or at the first boss's announcement: the battle waits for it there, within the
// seat's time, and goes on when it is back.
TEST_F(BattleServer, APlayerGoneBeforeTheBattleBeganForItFindsItWaitingAtItsStart) {
  for (const bool atTheFirstBoss : {false, true}) {
    SCOPED_TRACE(atTheFirstBoss ? "at the first boss" : "before READY");
    Enter(atTheFirstBoss ? "creator 2" : "creator 1");
    Graduate();
    Client& creator = *me;
    OpenRoom(kPvpBattle);
    CatchUp();
    Enter(atTheFirstBoss ? "joiner 2" : "joiner 1");
    Graduate();
    Client& joiner = *me;
    me->link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
    StartAsJoiner(creator);
    if (atTheFirstBoss) {
      // The joiner speaks first because GetReady waits for the start, which comes only when both
      // are ready.
      Say(NBattleCommandData{NBattleCommand::READY});
      me = &creator;
      GetReady();
      me = &joiner;
      Await(NEXT_BOSS);
    }
    joiner.link->Close();
    me = &creator;
    Say(NBattleCommandData{NBattleCommand::READY});
    CatchUp();
    // CatchUp has brought in what was said before, so whatever is heard from here on belongs to
    // the absence.
    creator.heard.clear();
    // Most of the seat's time, which an empty board played on would not outlast.
    const int steps = kSeatKeptMs / 1000 * 9 / 10;
    for (int step = 0; step < steps; ++step) {
      clock.Advance(TimeSpan::FromSeconds(1) - kPoll);
      Step();
    }
    EXPECT_TRUE(creator.heard[BATTLE_COMMAND].empty());
    EXPECT_TRUE(creator.heard[BATTLE_SYNC].empty());
    EXPECT_TRUE(creator.heard[BATTLE_END].empty());

    me = &joiner;
    // JoinRandom left the joiner without a room name, and Rejoin joins by name.
    me->roomName = creator.roomName;
    Rejoin();
    GetReady();
    me = &creator;
    Await(BATTLE_COMMAND);
    // More than 100 seconds have gone by on the clock, but the battle's own time has hardly begun.
    EXPECT_LT(Await<BattleSyncData>().time, 1);
  }
}

// Gone in the first moment after the first boss's wheel, when the other plays already: the battle
// waits for it, and the other, who was told to play and so says READY no more, hears the battle go
// on once it is back.
TEST_F(BattleServer, APlayerGoneJustAfterTheWheelLeavesTheOtherInPlayOnceBack) {
  Graduate();
  Client& creator = *me;
  OpenRoom(kPvpBattle);
  CatchUp();
  Enter("joiner");
  Graduate();
  Client& joiner = *me;
  me->link->Send(RoomsProtocol::JoinRandom{"C0 == 1"});
  StartAsJoiner(creator);
  Say(NBattleCommandData{NBattleCommand::READY});
  me = &creator;
  GetReady();
  me = &joiner;
  Await(NEXT_BOSS);
  // The creator comes last, so `me` is the creator after the loop.
  for (Client* client : {&joiner, &creator}) {
    me = client;
    Say(NBattleCommandData{NBattleCommand::READY});
  }
  Await(BATTLE_COMMAND);
  joiner.link->Close();
  CatchUp();
  // Ten seconds pass. Sync events of the first moment may still arrive in them, so the clear below
  // drops those before the check that no new ones come.
  for (int step = 0; step < 10; ++step) {
    clock.Advance(TimeSpan::FromSeconds(1) - kPoll);
    Step();
  }
  creator.heard.clear();
  CatchUp();
  EXPECT_TRUE(creator.heard[BATTLE_SYNC].empty());

  me = &joiner;
  me->roomName = creator.roomName;
  Rejoin();
  GetReady();
  me = &creator;
  // The creator says no second READY here and must hear sync events again all the same.
  CatchUp();
  const std::vector<BattleSyncData> heard = AllHeard<BattleSyncData>();
  ASSERT_FALSE(heard.empty());
  // The ten seconds of absence are not part of the battle's time.
  EXPECT_LT(heard.back().time, 2);
  EXPECT_TRUE(creator.heard[BATTLE_END].empty());
}

TEST_F(BattleServer, ARoomIsSetUpOnlyForTheBattleThatItIsFoundBy) {
  CreateRoom(kPvpBattle);
  {
    const ExpectError logged("names another battle");
    Say(RoomInitData{.visible = true, .open = true, .battleId = 3});
    CatchUp();
    EXPECT_EQ(logged.count(), 1);
  }
  EXPECT_TRUE(me->heard[ROOM_INIT].empty());
  // A refused set-up does not spoil the room: one that names the right battle still goes through.
  Say(RoomInitData{.visible = true, .open = true, .battleId = kPvpBattle});
  Await(ROOM_INIT);
}

TEST_F(BattleServer, ARoomThatPosesAsTheBotsOrAnotherPlayersIsNotSetUp) {
  for (const char* creator : {"BOT", "somebody else"}) {
    // C0 fits the battle named in the set-up, so the creator in C3 is the one thing to refuse.
    me->link->Send(RoomsProtocol::Create{
        fmt::format("posing {}", creator),
        Share(RoomOptions{.seats = 2,
                          .seatKeptMs = kSeatKeptMs,
                          .roomKeptMs = kSeatKeptMs,
                          .properties = {Share(RoomProperty{"C0", std::to_string(kPvpBattle)}),
                                         Share(RoomProperty{"C3", creator})}})});
    const ExpectError logged("names another creator");
    Say(RoomInitData{.visible = true, .open = true, .battleId = kPvpBattle});
    CatchUp();
    EXPECT_EQ(logged.count(), 1) << creator;
    EXPECT_TRUE(me->heard[ROOM_INIT].empty());
    me->link->Send(RoomsProtocol::Leave{});
  }
}

// A creator who closes the room once a player has taken the other seat cannot put the bot there.
TEST_F(BattleServer, NoJoinerIsPutOutOfTheSeatForABot) {
  Client& creator = *me;
  const std::string room = "open before its set-up";
  // CreateRoom is not used, because this room has to be open before its set-up for the joiner to
  // get in first.
  me->link->Send(RoomsProtocol::Create{
      room,
      Share(RoomOptions{.seats = 2,
                        .open = true,
                        .seatKeptMs = kSeatKeptMs,
                        .roomKeptMs = kSeatKeptMs,
                        .properties = {Share(RoomProperty{"C0", std::to_string(kPvpBattle)})}})});
  CatchUp();
  Enter("second");
  me->link->Send(RoomsProtocol::Join{room});
  CatchUp();
  me = &creator;
  Say(RoomInitData{.visible = false, .open = false, .battleId = kPvpBattle});
  Await(ROOM_INIT);
  Say(Beginner());
  Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
  Say(NBattleCommandData{NBattleCommand::START});
  me = &clients.back();
  const BattleStartData start = StartAsJoiner(creator);
  // The start describes the battle from the creator's side, so the joiner finds itself as the
  // enemy. Had the bot taken the seat, it would stand here instead.
  EXPECT_EQ(start.enemyInfo->userId, me->player.userId);
}

TEST_F(BattleServer, ACoopBattleRunsToAStoredResult) {
  const int goldBefore = Load(me->player).currency->gold;
  StartAgainstBot(kCoopBattle);
  // No command ends this battle: Await steps the clock until it is over by itself.
  const String battleId = Await<BattleEndData>().battleId;
  const auto result = AskResult<endpoint::CoopBattleResult>(me->player, battleId);
  ASSERT_EQ(result.users.count(), 2);
  // The player builds nothing in this test; entry 1 belongs to the bot, which plays on its own.
  EXPECT_GT(result.userStatistics[1]->build, 0);
  Player other = SignIn("second");
  EXPECT_EQ(Json::Write(AskResult<endpoint::CoopBattleResult>(other, battleId)),
            Json::Write(result));
  EXPECT_EQ(Json::Write(AskResult<endpoint::CoopBattleResult>(me->player, battleId)),
            Json::Write(result));
  const CoopUserInfo& own = *result.users[0];
  EXPECT_EQ(own.userId, me->player.userId);
  const SaveGetRes after = Load(me->player);
  EXPECT_EQ(after.coop->bestWave, result.wave);
  EXPECT_EQ(after.currency->gold, goldBefore + own.goldDelta);
  EXPECT_EQ(own.goldDelta, own.goldWaveDelta + own.goldFireDelta + own.goldBpbonusDelta +
                               own.goldPremiumDelta + own.goldClanBonusDelta);

  // The server refills the key storage by itself.
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const LibCoop& coop = *library->coop;
  const int keysTaken = after.coop->keysTake;
  ASSERT_GT(keysTaken, 0);
  // One second more than the period, because a period that ends at this very moment has not passed
  // yet.
  clock.Advance(TimeSpan{coop.restoreHours * kTicksPerHour + kTicksPerSecond});
  EXPECT_EQ(Load(me->player).coop->keysTake, std::max(keysTaken - coop.restoreCount, 0));
}

TEST_F(BattleServer, OnlyABeginnersBotRoomIsATutorialRoomWhateverItsClientSays) {
  const struct {
    bool isBeginner;
    bool claimsTutorial;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& [isBeginner, claimsTutorial] : cases) {
    Enter(fmt::format("player {}", isBeginner));
    if (!isBeginner) {
      Graduate();
    }
    StartAgainstBot(kPvpBattle, {.tutorial = claimsTutorial});
    // Where WIN is heeded, the battle is won before LOOSE is read. Elsewhere WIN is ignored and
    // LOOSE ends the battle. The winner thus tells whether the room was a tutorial room.
    Say(NServiceCommand::WIN, ServiceWinData{});
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    EXPECT_EQ(PvpResult().winner->userId == me->player.userId, isBeginner);
  }
}

TEST_F(BattleServer, ATutorialGivesTheOtherSideItsOwnVitalPowerAndMore) {
  StartAgainstBot(kPvpBattle);  // a beginner's tutorial room
  // With the time paused, the fight itself does not change the vital power between the commands
  // and the check.
  Say(NServiceCommand::TIME_PAUSE, ServiceTimePauseData{true});
  Say(NServiceCommand::VP_PLAYER_SET, ServiceVpData{70});
  // The 50 are added to the player's 70 and not to what the enemy had, which makes 120. The
  // player's value therefore has to be set first.
  Say(NServiceCommand::VP_ENEMY_ADD, ServiceVpData{50});
  CatchUp();
  int own = -1;
  int enemy = -1;
  for (const ChangeVpData& change : AllHeard<ChangeVpData>()) {
    (change.player ? own : enemy) = change.vp;
  }
  EXPECT_EQ(own, 70);
  EXPECT_EQ(enemy, 120);
}

TEST_F(BattleServer, ASaveThatForgetsThePaidBattlesMakesNobodyABeginnerAgain) {
  // The save is never written here, and so counts no battle.
  for (int battle = 0; battle < 3; ++battle) {
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::WIN, ServiceWinData{});
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    // The first two battles are won as in a tutorial room. The third is not, since two paid
    // battles end the beginner's time even when the save counts none.
    EXPECT_EQ(PvpResult().winner->userId == me->player.userId, battle < 2) << battle;
    me->link->Send(RoomsProtocol::Leave{});
  }
}

TEST_F(BattleServer, ASaveThatForgetsThePaidCoopBattlesMakesNobodyACoopBeginnerAgain) {
  // The save is never written here, and so counts no battle. A tutorial room keeps a deck of towers
  // that are not owned, such as tower 6.
  Wish wish;
  wish.info.towers.push_back(Share(TowerProfileData{6, 1}));
  for (int battle = 0; battle < 2; ++battle) {
    const auto start = StartAgainstBot(kCoopBattle, wish);
    const bool keepsTower6 = start.playerInfo->towers.Find(
                                 [](const auto& tower) { return tower->libId == 6; }) != nullptr;
    // In coop one paid battle is enough: the deck of the second loses tower 6.
    EXPECT_EQ(keepsTower6, battle == 0) << battle;
    Await<BattleEndData>();
    me->link->Send(RoomsProtocol::Leave{});
  }
}

TEST_F(BattleServer, ADeckHoldsOnlyTheCollectionAndABuffOnlyWhatTheAccountHolds) {
  const auto towers = [](std::initializer_list<std::pair<int, int>> pairs) {
    auto list = List<Ref<TowerProfileData>>::Empty();
    for (const auto [id, level] : pairs) {
      list.push_back(id ? Share(TowerProfileData{static_cast<std::uint16_t>(id),
                                                 static_cast<std::uint16_t>(level)})
                        : nullptr);
    }
    return list;
  };
  const auto ofDeck = [](const List<Ref<TowerProfileData>>& deck) {
    std::vector<std::pair<int, int>> pairs;
    for (const Ref<TowerProfileData>& tower : deck) {
      pairs.emplace_back(tower->libId, tower->level);
    }
    return pairs;
  };
  // Without this the room would be a tutorial room, which leaves the deck alone.
  Graduate();
  Wish wish{.buffs = {3, 7}};
  // Tower 6 is not owned; the collection holds the others at level 1.
  wish.info.towers = towers({{1, 9}, {6, 3}, {2, 1}, {2, 1}, {0, 0}, {3, 0}, {4, 1}, {5, 1}});
  // Towers at their first level add nothing to the start value.
  wish.info.critDamage = 50;
  const auto start = StartAgainstBot(kPvpBattle, wish);
  // Tower 1 falls from level 9 to 1 and tower 3 rises from 0 to 1, the levels of the collection.
  // Tower 6, the second tower 2 and the empty entry drop out, and the others keep their order.
  EXPECT_EQ(ofDeck(start.playerInfo->towers),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
  // The client's claim of 50 gives way to the start value of 2.
  EXPECT_EQ(start.playerInfo->critDamage, Beginner().critDamage);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_TRUE(PvpResult().userBuffs[0]->buffs.empty());

  // A tutorial's deck stays as it is.
  Enter("beginner");
  wish.info.towers = towers({{6, 3}});
  EXPECT_EQ(ofDeck(StartAgainstBot(kPvpBattle, wish).playerInfo->towers),
            (std::vector<std::pair<int, int>>{{6, 3}}));
}

// A client that waits for READY drops battle events.
TEST_F(BattleServer, WhatHappensWhileAPlayerWaitsReachesItJustAfterTheServersReady) {
  Graduate();
  MeetBot(kPvpBattle);
  // This emoji falls into the wait before the start, the second one into the wait at the first
  // boss.
  Say(InputEmojiData{1});
  GetReady();
  Await(NEXT_BOSS);
  Say(InputEmojiData{2});
  GetReady();
  // GetReady clears `heard` but not the batches, so both emojis are still found here.
  const auto batches = BatchesWith(EMOJI);
  ASSERT_EQ(batches.size(), 2);
  for (const auto& batch : batches) {
    EXPECT_EQ(batch.front(), BATTLE_COMMAND);
  }
}

// The board is up before the battle goes on: what the player builds meanwhile is built once it
// does, and only then.
TEST_F(BattleServer, BuildsWhileTheBattleWaitsForItsStartAreBuiltOnceItGoesOn) {
  Graduate();
  MeetBot(kPvpBattle);
  Say(InputTowerBuildData{});
  Say(InputTowerBuildData{});
  CatchUp();
  EXPECT_TRUE(me->heard[TOWER_BUILD].empty());
  GetReady();
  CatchUp();
  const auto builds = AllHeard<TowerBuildData>();
  // The bot may build too, so only the player's own towers are counted.
  const auto own = std::ranges::count_if(builds, [](const auto& build) { return build.player; });
  EXPECT_EQ(own, 2);
  // A build that waits for a boss waits with it.
  Await(NEXT_BOSS);
  me->heard.clear();
  Say(InputTowerBuildData{});
  CatchUp();
  EXPECT_TRUE(me->heard[TOWER_BUILD].empty());
  GetReady();
  CatchUp();
  const auto later = AllHeard<TowerBuildData>();
  EXPECT_EQ(std::ranges::count_if(later, [](const auto& build) { return build.player; }), 1);
}

TEST_F(BattleServer, APlayerWhoIsLateWithReadyHearsTheWholeBattleAfterIt) {
  Graduate();
  MeetBot(kPvpBattle);
  // Past the time-out, after which the battle goes on without it
  for (int step = 0; step < 200; ++step) {
    Step();
  }
  EXPECT_TRUE(me->heard[BATTLE_COMMAND].empty());
  // Twenty seconds have gone by, and the battle has started without this client, which is told
  // nothing of it yet.
  EXPECT_TRUE(me->heard[BATTLE_SYNC].empty());
  Say(NBattleCommandData{NBattleCommand::READY});
  Await(BATTLE_COMMAND);
  EXPECT_EQ(BatchesWith(BATTLE_SYNC).front().front(), BATTLE_COMMAND);
  const auto syncs = AllHeard<BattleSyncData>();
  // The sync events held back until READY now arrive together, and the first of them dates from
  // the very start of the battle.
  ASSERT_GT(syncs.size(), 30);
  EXPECT_LT(syncs.front().time, 0.05f);
}

TEST_F(BattleServer, GarbledAndForbiddenInputsChangeNothing) {
  Graduate();
  StartAgainstBot(kPvpBattle);
  // The battle stands at its first boss until READY. Once past it, the build further down is
  // carried out without another wait.
  Await(NEXT_BOSS);
  GetReady();
  for (const NCommand command : {BATTLE_COMMAND, INPUT_TOWER_BUILD, INPUT_SERVICE}) {
    for (const Bytes& garbled : {Bytes{0xc1}, Bytes{0xc0}, Bytes{}}) {
      const ExpectError logged("RoomLogic");
      Say(command, garbled);
      // Makes the server read the garbled payload while the error is still expected.
      CatchUp();
    }
  }
  Say(PLAYER_HEALTH, {0x92, 0x00, 0xc2});
  // A tower cannot merge with itself, and the WIN after it does nothing outside a tutorial room.
  Say(InputTowerMergeData{7, 7});
  Say(NServiceCommand::WIN, ServiceWinData{});
  Say(InputTowerBuildData{});
  Say(NServiceCommand::LOOSE, ServiceLooseData{});

  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, me->player.userId);
  // Only the well-formed build counts; the garbled ones before it built nothing.
  EXPECT_EQ(result.userStatistics[0]->build, 1);
}

// A member's pings are answered at twice our client's pace, eight a second with sixteen at once;
// a flood past that goes unanswered, and the battle goes on.
TEST_F(BattleServer, PingsPastTheClientsPaceGoUnanswered) {
  Graduate();
  StartAgainstBot(kPvpBattle);
  Step();
  for (int ping = 0; ping < 500; ++ping) {
    Say(BattlePingData{.ticks = ping});
  }
  for (int step = 0; step < 10; ++step) {
    Step();
  }
  // A second of steps has passed: at most the sixteen at once and eight more.
  const auto echoes = AllHeard<BattlePingData>();
  EXPECT_GE(echoes.size(), 8);
  EXPECT_LE(echoes.size(), 25);
  // At the client's pace every one is answered.
  for (int ping = 0; ping < 8; ++ping) {
    Say(BattlePingData{.ticks = ping});
    // Three steps are 0.3 seconds, in which the server allows 0.3 * 8 = 2.4 answers, so a single
    // ping always finds room.
    for (int step = 0; step < 3; ++step) {
      Step();
    }
  }
  EXPECT_EQ(AllHeard<BattlePingData>().size(), 8);
  Await(BATTLE_SYNC);
}

TEST_F(BattleServer, GarbageInOneRoomChangesNothingThereAndHarmsNoOtherRoom) {
  // Past the first boss, which holds the battle at its start.
  const auto startPastBoss = [&](const Wish& wish) {
    Graduate();
    StartAgainstBot(kPvpBattle, wish);
    Await(NEXT_BOSS);
    GetReady();
  };
  Client& bystander = *me;
  startPastBoss({});
  Enter("second");
  Wish oneKind;
  // With one kind of tower in the deck, the towers built are alike and can merge.
  oneKind.info.towers = {Share(TowerProfileData{1, 1})};
  startPastBoss(oneKind);
  for (int i = 0; i < 3; ++i) {
    Say(InputTowerBuildData{});
  }
  std::vector<TowerBuildData> own;
  std::vector<TowerBuildData> bots;
  // The bot builds in its own time, so this waits for its first tower as well as for the player's
  // three.
  for (int step = 0; bots.empty() || own.size() < 3; ++step) {
    ASSERT_LT(step, 1000) << own.size() << " " << bots.size();
    Step();
    for (const TowerBuildData& built : AllHeard<TowerBuildData>()) {
      (built.player ? own : bots).push_back(built);
    }
  }
  ASSERT_EQ(own.size(), 3);
  Say(InputTowerMergeData{own[0].nid, own[1].nid});
  const auto merged = Await<TowerMergeData>();
  ASSERT_EQ(merged.fromNid, own[0].nid);
  const TowerBuildData& single = own[2];

  {
    const ExpectError logged("RoomLogic");
    for (const NCommand command :
         {INPUT_TOWER_MERGE, INPUT_TOWER_GRADE_UP, INPUT_EMOJI, INPUT_SERVICE, BATTLE_COMMAND}) {
      for (const Bytes& garbled : {Bytes{0xc1}, Bytes{}, Bytes{0x92, 0xff}, Bytes{0xdc, 0xff}}) {
        Say(command, garbled);
      }
    }
    CatchUp();
    EXPECT_GT(logged.count(), 0);
  }
  // Out of turn
  Say(RoomInitData{.open = true, .battleId = kCoopBattle});
  Say(Beginner());
  Say(BATTLE_BOT, MPSerializer::Serialize(Beginner()));
  Say(NBattleCommandData{NBattleCommand::START});
  Say(BattleSyncData{99});
  // The bot's towers, unknown towers, and what the rules refuse
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{bots[0].nid, bots[0].nid},
                                                                 {bots[0].nid, single.nid},
                                                                 {single.nid, bots[0].nid},
                                                                 {4242, 4243},
                                                                 {single.nid, 4242},
                                                                 {single.nid, merged.nid}}) {
    Say(InputTowerMergeData{from, to});
  }
  Say(InputTowerGradeUpData{1});
  Say(InputTowerGradeUpData{6});
  Say(InputEmojiData{999});
  Say(NServiceCommand::VP_PLAYER_ADD, ServiceVpData{1000});
  Say(NServiceCommand::WIN, ServiceWinData{});
  CatchUp();

  EXPECT_TRUE(me->heard[TOWER_MERGE].empty());
  EXPECT_TRUE(me->heard[TOWER_GRADE_UP].empty());
  EXPECT_TRUE(me->heard[EMOJI].empty());
  const auto moves = AllHeard<ChangeFieldPositionData>();
  EXPECT_FALSE(moves.empty());
  for (const ChangeFieldPositionData& move : moves) {
    // A refused merge of the player's own tower is answered by a move from its place to that same
    // place, so the client can put the tower back. The bot's towers and unknown ones get no such
    // answer.
    EXPECT_EQ(move.nid, single.nid);
    EXPECT_TRUE(move.player);
    EXPECT_EQ(move.toFPos, single.fieldPos);
    EXPECT_EQ(move.FromFPos, single.fieldPos);
  }
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const auto result = PvpResult();
  EXPECT_EQ(result.looser->userId, me->player.userId);
  EXPECT_EQ(result.userStatistics[0]->build, 3);

  const auto problems = [&] {
    // Counts for whoever `me` is at the call, so the same lambda serves the bystander below.
    return std::ranges::count(me->messages, RoomsProtocol::Kind::PROBLEM, &RoomsMessage::kind);
  };
  EXPECT_GT(problems(), 0);
  me = &bystander;
  EXPECT_EQ(problems(), 0);
  // Step lets each client hear, so the bystander has been collecting sync events all along; this
  // takes the oldest one kept.
  const float before = Await<BattleSyncData>().time;
  CatchUp();
  EXPECT_GT(AllHeard<BattleSyncData>().back().time, before);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
}

TEST_F(BattleServer, ARejoinGetsTheSnapshotAndHoldsTheBattleUntilReady) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  // Leaves and joins again on the same connection, without a cut.
  Rejoin(/*anew=*/false);
  // GetReady also checks that no sync event comes before READY, which is how the hold shows.
  GetReady();
  EXPECT_GT(Await<BattleSyncData>().time, 0);
}

TEST_F(BattleServer, ServiceCommandsRearrangeATutorialBoard) {
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::LOCK_ENEMY, ServiceLockEnemyData{true});
  // A monster has to be on the board, or resetting the waves would bring no MONSTER_DEATH.
  Await(MONSTER_SPAWN);
  Say(NServiceCommand::TIME_PAUSE, ServiceTimePauseData{true});
  CatchUp();
  me->heard.clear();
  // The build comes first, so that there is a tower to raise and then to clear away.
  Say(NServiceCommand::BUILD_TOWER, ServiceBuildTowerData{2, true});
  Say(NServiceCommand::TIER_UP_PLAYER, ServiceTierUpPlayerData{});
  Say(NServiceCommand::CLEAR_FIELDS, ServiceClearFieldsData{});
  Say(NServiceCommand::RESET_WAVES, ServiceResetWavesData{});
  for (const NCommand event : {TOWER_BUILD, TOWER_CHANGE_TIER, TOWER_DESTROY, MONSTER_DEATH}) {
    Await(event);
  }
  // Two sync events in a row show the same time: the pause has held through the commands.
  EXPECT_EQ(Await<BattleSyncData>().time, Await<BattleSyncData>().time);
}

}  // namespace
}  // namespace qx::local
