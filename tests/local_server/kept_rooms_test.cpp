// Battles that outlive the server: kept while they run, played again at the start, and held until
// their players come back.
#include "local_server/store/kept_rooms.h"

#include "battle_server.h"
#include "data/wire/inputs.h"
#include "engine/math/random.h"
#include "engine/serial/msgpack.h"
#include "local_server/store/database.h"
#include "support/expect_error.h"

namespace qx::local {
namespace {

class KeptRoomsTest : public BattleServer {
 protected:
  // With the service commands, so that a player's side cannot lose while the test waits.
  KeptRoomsTest() {
    config.cheats = true;
    Restart();
    Connect(*me, me->player.userId, me->player.session);
  }

  std::string DatabasePath() const { return dataFolder.path() + "/server.sqlite"; }

  // Loses the battle once it has been kept, and puts the room kept before the end back in the
  // store, as a kill after the result's payment and before the next keep leaves it. Answers the
  // battle's id.
  String LoseAndLeaveTheRoomKeptBefore() {
    PlayForSeconds(1.5);
    const std::vector<KeptRooms::Entry> unsettled = Kept();
    Check(unsettled.size() == 1, "{} rooms were kept", unsettled.size());
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    const String battleId = Await<BattleEndData>().battleId;
    Database database(DatabasePath());
    KeptRooms::Write(database, {unsettled[0].room}, unsettled[0].keptAt);
    return battleId;
  }

  std::vector<KeptRooms::Entry> Kept() {
    Database database(DatabasePath());
    return KeptRooms::Read(database);
  }

  RoomsProtocol::Refused RejoinRefused() {
    Connect(*me, me->player.userId, me->player.session);
    me->link->Send(RoomsProtocol::Join{me->roomName, true});
    for (int step = 0; step < 100; ++step) {
      Step();
      for (const RoomsMessage& message : me->messages) {
        if (message.kind == RoomsProtocol::Kind::REFUSED) {
          return message.As<RoomsProtocol::Refused>();
        }
      }
    }
    ADD_FAILURE() << "the rejoin was not refused";
    return {};
  }

  // As a kill leaves it: the file as the last write left it, whatever the server would write at
  // its exit.
  void KillAndRestart(TimeSpan closedFor = {}) {
    const std::string copy = dataFolder.path() + "/at-kill.sqlite";
    Database(DatabasePath()).Run("VACUUM INTO ?", {copy});
    server.reset();
    for (const char* suffix : {"-wal", "-shm"}) {
      if (Files::Exists(DatabasePath() + suffix)) {
        Files::Remove(DatabasePath() + suffix);
      }
    }
    Files::Rename(copy, DatabasePath());
    clock.Advance(closedFor);
    Restart();
  }

  void PlayForSeconds(double seconds) {
    for (int step = 0; step < seconds * kTicksPerSecond / kPoll.ticks(); ++step) {
      Step();
    }
  }

  // Past the time that its seat is kept, the player has been paid nothing since `before`.
  void ExpectUnpaidOnceTheSeatIsUp(const SaveGetRes& before) {
    clock.Advance(TimeSpan{kSeatKeptMs * kTicksPerMillisecond});
    PlayForSeconds(2);
    EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats);
    EXPECT_EQ(Load(me->player).pvp->points, before.pvp->points);
  }

  void StartAndBuild() {
    Graduate();
    StartAgainstBot(kPvpBattle);
    Await(NEXT_BOSS);
    GetReady();
    Say(NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{true});
    for (int build = 0; build < 4; ++build) {
      Say(InputTowerBuildData{});
      PlayForSeconds(0.5);
    }
    Await(MONSTER_SPAWN);
  }
};

TEST_F(KeptRoomsTest, ABattleGoesOnAfterARestartWithEveryPieceInPlaceAndEndsOnce) {
  StartAndBuild();
  const Bytes before = Rejoin(/*anew=*/false);

  Restart();
  EXPECT_EQ(Rejoin(), before);
  GetReady();
  const float time = Await<BattleSyncData>().time;
  EXPECT_GT(Await<BattleSyncData>().time, time);
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const String battleId = Await<BattleEndData>().battleId;
  EXPECT_EQ(AskResult<endpoint::PvpBattleResult>(me->player, battleId).looser->userId,
            me->player.userId);
  EXPECT_EQ(Load(me->player).pvp->defeats, 1);

  // Ended, it is told as it ended, and paid no more.
  Restart();
  Rejoin();
  GetReady();
  EXPECT_EQ(Await<BattleEndData>().battleId, battleId);
  EXPECT_EQ(Load(me->player).pvp->defeats, 1);
}

// A journal lost after a kill (a cleaner that takes it, a copy of the folder made without it) costs
// no round of requests that had ended: the file itself holds the battle's end and its pay.
TEST_F(KeptRoomsTest, AJournalLostAfterAKillCostsNoBattleThatHadEnded) {
  StartAndBuild();
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const String battleId = Await<BattleEndData>().battleId;
  PlayForSeconds(0.5);
  const std::string alone = dataFolder.path() + "/alone.sqlite";
  Files::Write(alone, *Files::TryRead(DatabasePath()));
  server.reset();
  for (const char* suffix : {"-wal", "-shm"}) {
    if (Files::Exists(DatabasePath() + suffix)) {
      Files::Remove(DatabasePath() + suffix);
    }
  }
  Files::Rename(alone, DatabasePath());

  Restart();
  EXPECT_EQ(Load(me->player).pvp->defeats, 1);
  Rejoin();
  GetReady();
  EXPECT_EQ(Await<BattleEndData>().battleId, battleId);
}

TEST_F(KeptRoomsTest, AKillLosesAtMostTheLastSecondOfABattle) {
  StartAndBuild();
  EXPECT_EQ(Kept().size(), 1);
  const Bytes before = Rejoin(/*anew=*/false);
  PlayForSeconds(1.5);
  const DateTime keptAt = Kept().at(0).keptAt;
  EXPECT_GT(keptAt, clock.UtcNow().AddSeconds(-1.1));

  KillAndRestart();
  EXPECT_EQ(Rejoin(), before);
  GetReady();
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
}

// The time that the server was not running counts against no seat: a restored seat is away from the
// restart on.
TEST_F(KeptRoomsTest, ARestoredBattleWaitsForItsPlayerAndIsLostWhenTheSeatsTimeIsUp) {
  StartAndBuild();
  const Bytes before = Rejoin(/*anew=*/false);
  Restart();
  // Nobody has come back yet: the battle stands still.
  PlayForSeconds(5);
  EXPECT_EQ(Rejoin(), before);
  me->link->Close();
  PlayForSeconds(1);

  // Killed with its player away, and started again an hour later: the battle goes on.
  KillAndRestart(TimeSpan::FromHours(1));
  PlayForSeconds(5);
  EXPECT_EQ(Load(me->player).pvp->defeats, 0);
  Rejoin();
  me->link->Close();
  PlayForSeconds(1);

  server.reset();
  clock.Advance(TimeSpan::FromHours(1));
  Restart();
  clock.Advance(TimeSpan::FromMilliseconds(kSeatKeptMs - 2000));
  PlayForSeconds(1);
  EXPECT_EQ(Load(me->player).pvp->defeats, 0);
  clock.Advance(TimeSpan::FromSeconds(2));
  PlayForSeconds(1);
  EXPECT_EQ(Load(me->player).pvp->defeats, 1);
  RejoinRefused();
}

// A beginner's first battle, the lesson, which a client that starts again begins anew: its player
// was taken out of it unshown, whether it sits in another, comes back late or never.
TEST_F(KeptRoomsTest, ALessonLeftByItsPlayerIsNeverPaidToIt) {
  struct Case {
    std::string what;
    bool startsAnother;
    TimeSpan awayFor;
    bool isLostMeanwhile = false;
  };
  const SaveGetRes before = Load(me->player);
  const TimeSpan seatTime = TimeSpan::FromMilliseconds(kSeatKeptMs);
  const std::vector<Case> cases{
      {"never back", false, TimeSpan::FromMinutes(5)},
      {"never back, and lost meanwhile", false, TimeSpan::FromMinutes(5), true},
      {"back after its seat's time", true, seatTime + TimeSpan::FromSeconds(1)},
      {"back at once", true, {}},
  };
  for (const auto& [what, startsAnother, awayFor, isLostMeanwhile] : cases) {
    SCOPED_TRACE(what);
    // Out of the one that the case before started.
    Connect(*me, me->player.userId, me->player.session);
    StartAgainstBot(kPvpBattle);
    Await(MONSTER_SPAWN);
    if (isLostMeanwhile) {
      // Heard in the same poll as the hang-up, and so played out after it.
      Say(NServiceCommand::HEALTH_SET_PLAYER, ServiceHealthSetData{0});
    }
    me->link->Close();
    PlayForSeconds(1);
    for (TimeSpan away; away < awayFor; away = away + TimeSpan::FromSeconds(10)) {
      clock.Advance(TimeSpan::FromSeconds(10));
      PlayForSeconds(0.2);
    }
    Connect(*me, me->player.userId, me->player.session);
    if (startsAnother) {
      StartAgainstBot(kPvpBattle);
      Say(NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{true});
    }
    clock.Advance(seatTime);
    PlayForSeconds(2);
    EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats);
    EXPECT_EQ(Load(me->player).pvp->points, before.pvp->points);
  }
  // Unpaid, each is still kept as the player's, so that a program that gives up one lesson after
  // another keeps no more results than any player.
  Database store(DatabasePath());
  EXPECT_EQ(store.Value("SELECT COUNT(*) FROM battle_results WHERE battle_id NOT IN"
                        " (SELECT battle_id FROM battle_result_players WHERE user_id = ?)",
                        {std::string_view(me->player.userId)}),
            "0");
  EXPECT_NE(store.Value("SELECT COUNT(*) FROM battle_results"), "0");

  // The one that it was shown is.
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  EXPECT_EQ(PvpResult().looser->userId, me->player.userId);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
}

// Our client comes back to any other battle before it can take another seat, a beginner's second
// among them: a player who starts another has given the first up, and loses it as a seat whose time
// is up does, even while the old connection still stands.
TEST_F(KeptRoomsTest, ABattleLeftForAnotherIsLost) {
  struct Case {
    std::string what;
    int battlesPlayed;
    bool dropsFirst;
  };
  // The beginner first, who is one no longer after a battle has been paid.
  const std::vector<Case> cases{
      {"a beginner's second battle", 1, true},
      {"after its connection dropped", 2, true},
      {"while its connection stands", 2, false},
  };
  for (const auto& [what, battlesPlayed, dropsFirst] : cases) {
    SCOPED_TRACE(what);
    Connect(*me, me->player.userId, me->player.session);
    if (battlesPlayed < 2) {
      const SaveData save{.tutorial = Share(TutorialSaveData{.pvpBattleNum = battlesPlayed})};
      Ask<endpoint::SetSaveData>(me->player, {.dataVersion = "1", .data = MsgPack::Write(save)});
      StartAgainstBot(kPvpBattle);
      Await(MONSTER_SPAWN);
    } else {
      StartAndBuild();
    }
    const SaveGetRes before = Load(me->player);
    std::unique_ptr<RoomsLink> old = std::move(me->link);
    Connect(*me, me->player.userId, me->player.session);
    if (dropsFirst) {
      old->Close();
      PlayForSeconds(1);
    }
    StartAgainstBot(kPvpBattle);
    Say(NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{true});
    PlayForSeconds(2);
    EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
    old.reset();
  }
}

// One member's flood costs the server no more than our client's fastest taps would: what comes past
// them is neither played nor kept, nor is what is no input or does not decode, and the member is
// heard again as soon as it is back to an honest pace.
TEST_F(KeptRoomsTest, AFloodOfInputsIsHeardAndKeptOnlyAtTheFastestPaceOfOurClient) {
  StartAndBuild();
  PlayForSeconds(3);
  me->heard[EMOJI].clear();
  const auto keptBytes = [&] { return Kept().at(0).room.logic.count(); };
  const auto before = keptBytes();
  {
    const ExpectError undecoded("expected an array");
    // Within what the rooms service takes of one connection in a second, past which it hangs up.
    for (int input = 0; input < 300; ++input) {
      Say(InputEmojiData{1});
      Say(INPUT_TOWER_BUILD, Bytes{0xc1});
      Say(PLAYER_INFO, MPSerializer::Serialize(Beginner()));
    }
    PlayForSeconds(1.5);
  }
  // The fastest taps come at 30 a second, and twice that at once after the network held them.
  EXPECT_LE(std::ssize(AllHeard<EmojiData>()), 60 + 45);
  EXPECT_LT(keptBytes() - before, 3000);

  // One tap a poll, and then a second's worth at once after a pause, as a player may.
  PlayForSeconds(3);
  for (int poll = 0; poll < 20; ++poll) {
    Say(InputEmojiData{1});
    PlayForSeconds(0.1);
  }
  PlayForSeconds(2);
  for (int input = 0; input < 30; ++input) {
    Say(InputEmojiData{1});
  }
  CatchUp();
  EXPECT_EQ(std::ssize(AllHeard<EmojiData>()), 50);
}

// Whatever a kept room has become, by a damaged file or by game data that has changed since: the
// server starts without it, its player's rejoin finds no battle, which the client tells, and the
// battle costs the player nothing, now or once its seat's time would have run out.
TEST_F(KeptRoomsTest, ARoomThatCannotBePlayedAgainIsDroppedAndCostsItsPlayerNothing) {
  // The room's set-up as the fixture sends it, which the kept battle holds as it came.
  const auto setUp = [](std::int32_t battleId) {
    return MsgPack::Write(RoomInitData{
        .visible = true, .open = true, .battleId = battleId, .tutorial = false, .battleNum = 9});
  };
  struct Damage {
    std::string what;
    std::string logged;
    std::function<void(Bytes&)> damage;  // to the logic's bytes; none for a row that is no room
  };
  const std::vector<Damage> damages{
      {"a row that holds no room", "kept room", nullptr},
      {"a battle the game data lacks", "does not exist",
       [&](Bytes& logic) {
         const Bytes kept = setUp(kPvpBattle);
         const auto found = std::ranges::search(logic, kept);
         ASSERT_FALSE(found.empty());
         std::ranges::copy(setUp(127), found.begin());
       }},
      // The last bytes of the snapshot of where the battle stood.
      {"a replay that parts from its snapshot", "no longer plays as it did",
       [](Bytes& logic) { logic.back() ^= 1; }},
  };
  Graduate();
  for (const auto& [what, logged, damage] : damages) {
    SCOPED_TRACE(what);
    StartAndBuild();
    const SaveGetRes before = Load(me->player);
    server.reset();
    {
      Database database(DatabasePath());
      std::vector<KeptRoom> rooms;
      for (KeptRooms::Entry& entry : KeptRooms::Read(database)) {
        rooms.push_back(entry.room);
      }
      ASSERT_EQ(rooms.size(), 1);
      if (!damage) {
        database.Run("UPDATE kept_rooms SET room = 'bm9wZQ=='");
      } else {
        Bytes logic = rooms[0].logic.items();
        damage(logic);
        rooms[0].logic = logic;
        KeptRooms::Write(database, rooms, clock.UtcNow());
      }
    }
    {
      const ExpectError dropped(logged);
      Restart();
    }
    EXPECT_EQ(RejoinRefused().reason, RoomRefusal::NO_SUCH_ROOM);
    ExpectUnpaidOnceTheSeatIsUp(before);
    EXPECT_TRUE(Kept().empty());
  }
}

// A result that cannot be paid at the end, while another program holds the database, is paid once
// it can be, and once.
TEST_F(KeptRoomsTest, AResultThatCouldNotBePaidIsPaidLaterAndOnce) {
  StartAndBuild();
  const SaveGetRes before = Load(me->player);
  {
    Database other(DatabasePath());
    other.Run("BEGIN IMMEDIATE");
    const ExpectError unpaid("battle result");
    const ExpectError unkept("keeping the rooms");
    Say(NServiceCommand::LOOSE, ServiceLooseData{});
    Await<BattleEndData>();
    PlayForSeconds(1.5);
    other.Run("ROLLBACK");
  }
  PlayForSeconds(6);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
  PlayForSeconds(6);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
}

// Killed after a result was paid but before the rooms were kept again: the restored battle, which
// ends once more, finds its result stored, counts it settled without a word of error, and pays
// nothing more.
TEST_F(KeptRoomsTest, AResultPaidJustBeforeAKillIsSettledOnceAfterTheRestart) {
  StartAndBuild();
  const SaveGetRes before = Load(me->player);
  const String battleId = LoseAndLeaveTheRoomKeptBefore();
  ASSERT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);

  KillAndRestart();
  // The restored battle, decided already, ends unpaid once its seats are empty.
  clock.Advance(TimeSpan::FromMilliseconds(kSeatKeptMs));
  PlayForSeconds(12);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
  EXPECT_EQ(Load(me->player).pvp->points,
            AskResult<endpoint::PvpBattleResult>(me->player, battleId).loose->points);
}

// Ended and paid, as by a give-up, and killed before the rooms were kept again: the kept battle,
// which knows nothing of its end, is not played again, since its player would play on at a battle
// decided already. The rejoin finds it gone, as the player's client tells, and the defeat counts
// once.
TEST_F(KeptRoomsTest, ABattlePaidBeforeTheLastKeepIsNotPlayedAgain) {
  StartAndBuild();
  const SaveGetRes before = Load(me->player);
  LoseAndLeaveTheRoomKeptBefore();

  KillAndRestart();
  me->messages.clear();
  EXPECT_EQ(RejoinRefused().reason, RoomRefusal::NO_SUCH_ROOM);
  PlayForSeconds(2);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
  EXPECT_TRUE(Kept().empty());
}

// The rooms are kept again as a result is paid: a kill at once after it, well before the next
// second's keep, finds the battle ended and tells it so, as a kill a moment later would.
TEST_F(KeptRoomsTest, ABattleIsKeptAsItsResultIsPaid) {
  StartAndBuild();
  const SaveGetRes before = Load(me->player);
  const DateTime keptAt = Kept().at(0).keptAt;
  while (Kept().at(0).keptAt == keptAt) {
    Step();
  }
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  const String battleId = Await<BattleEndData>().battleId;

  KillAndRestart();
  Rejoin();
  GetReady();
  EXPECT_EQ(Await<BattleEndData>().battleId, battleId);
  PlayForSeconds(2);
  EXPECT_EQ(Load(me->player).pvp->defeats, before.pvp->defeats + 1);
}

// A battle that has ended is kept as it ended for as long as its room lasts, and grows no more.
TEST_F(KeptRoomsTest, AnEndedBattleIsKeptAsItEndedWithoutGrowing) {
  StartAndBuild();
  Say(NServiceCommand::LOOSE, ServiceLooseData{});
  Await<BattleEndData>();
  PlayForSeconds(1.5);
  const auto ended = Kept().at(0).room.logic.count();
  PlayForSeconds(20);
  EXPECT_EQ(Kept().at(0).room.logic.count(), ended);
}

// A lesson given up for another and not yet settled when the server stops, as when the database was
// held then: the restored lesson is still not paid to its player.
TEST_F(KeptRoomsTest, ALessonLeftForAnotherStaysUnpaidAcrossARestart) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  const SaveGetRes before = Load(me->player);
  me->link->Close();
  PlayForSeconds(1);
  {
    Database other(DatabasePath());
    other.Run("BEGIN IMMEDIATE");
    const ExpectError unpaid("battle result");
    const ExpectError unkept("keeping the rooms");
    Connect(*me, me->player.userId, me->player.session);
    CreateRoom(kPvpBattle);
    PlayForSeconds(1.5);
    other.Run("ROLLBACK");
  }
  PlayForSeconds(1.5);
  Restart();
  PlayForSeconds(6);
  ExpectUnpaidOnceTheSeatIsUp(before);
}

// A client that has started again may take its new seat before its old connection is seen to drop.
TEST_F(KeptRoomsTest, ALessonLeftForAnotherWhileItsOldConnectionStandsIsNeverPaid) {
  StartAgainstBot(kPvpBattle);
  Await(MONSTER_SPAWN);
  const SaveGetRes before = Load(me->player);
  const std::unique_ptr<RoomsLink> old = std::move(me->link);
  Connect(*me, me->player.userId, me->player.session);
  StartAgainstBot(kPvpBattle);
  Say(NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{true});
  // The old connection falls silent, is hung up, and its seat's time runs out.
  PlayForSeconds(20);
  ExpectUnpaidOnceTheSeatIsUp(before);
}

// An emptied database is set aside with the journal files beside it, which a fresh one would
// otherwise take for its own.
TEST_F(KeptRoomsTest, AnEmptiedDatabaseIsSetAsideWithItsJournalFiles) {
  server.reset();
  Files::Write(DatabasePath(), "");
  for (const char* suffix : {"-wal", "-shm"}) {
    Files::Write(DatabasePath() + suffix, fmt::format("stale {}", suffix));
  }
  Restart();
  const std::string aside = DatabasePath() + ".damaged";
  EXPECT_EQ(server->emptyDataSetAside(), aside);
  EXPECT_EQ(Files::Read(aside), "");
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_EQ(Files::Read(aside + suffix), fmt::format("stale {}", suffix));
  }
  // The fresh database works.
  EXPECT_FALSE(SignIn("second").userId.empty());
}

// So that clients that come back after a restart find each service where it was.
TEST_F(KeptRoomsTest, AFixedPortKeepsEveryServiceInItsPlaceAcrossARestart) {
  const auto places = [&] {
    const std::string store = server->storeUrl();
    return std::vector<std::string>{
        servers.servers[0]->url, std::to_string(servers.servers[0]->tcpPort),
        servers.photonServers[0]->host, servers.chatHost,
        store.substr(0, store.find('/', std::string_view("http://").size()))};
  };
  // A port that another program holds is passed over.
  Random random(static_cast<std::uint64_t>(MonotonicSeconds() * 1000));
  for (int tries = 0; tries < 20; ++tries) {
    port = 20000 + random.Range(0, 10000);
    try {
      Restart();
      break;
    } catch (const Error&) {
      port = 0;
    }
  }
  ASSERT_NE(port, 0);
  const std::vector<std::string> expected{
      fmt::format("http://127.0.0.1:{}", port), std::to_string(port + 1),
      fmt::format("127.0.0.1:{}", port + 2), fmt::format("127.0.0.1:{}", port + 3),
      fmt::format("http://127.0.0.1:{}", port + 4)};
  EXPECT_EQ(places(), expected);
  Restart();
  EXPECT_EQ(places(), expected);
}

}  // namespace
}  // namespace qx::local
