// The network controller of the real client against the local server, over real sockets: the ways
// into a battle, out of it, and back after a loss.
#include <filesystem>

#include "battle/core/side.h"
#include "battle/net/network_controller.h"
#include "battle/net/tcp_rooms_client.h"
#include "battle/restore/battle_restore.h"
#include "core/client_test.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_servers.h"
#include "data/player/player_info.h"
#include "data/player/reward_profiles.h"
#include "data/player/tower_profile.h"
#include "data/rest/account.h"
#include "data/rest/endpoints.h"
#include "data/rest/rest_cipher.h"
#include "data/restore/battle_restore_data.h"
#include "data/wire/battle_events.h"
#include "data/wire/mp_serializer.h"
#include "data/wire/room_control.h"
#include "data/wire/service_commands.h"
#include "engine/net/http_client.h"
#include "engine/net/tcp.h"
#include "engine/serial/json.h"
#include "engine/storage/files.h"
#include "engine/storage/settings.h"
#include "engine/text/text.h"
#include "launch/game.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/faulty_proxy.h"
#include "server/rest_controller.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// Stands between the game and the rooms service, and may stand still as a stopped server does: it
// then takes no new connection and passes nothing on either way, and once it goes on it passes on
// what waited, and then the end of a connection that the game has closed meanwhile.
class StillProxy {
 public:
  void StandStill(bool still) { _still = still; }
  // The login to the proxy, which passes its connections on to the login's host.
  RoomsLogin Through(RoomsLogin login) {
    const std::vector<std::string> parts = Text::Split(login.host, ':');
    _host = parts[0];
    _port = Text::ParseInt(parts[1]).value();
    login.host = fmt::format("{}:{}", parts[0], _listener.port());
    return login;
  }

  void Poll() {
    if (_still) {
      return;
    }
    while (auto game = _listener.Accept()) {
      _pairs.push_back({std::move(game), std::make_unique<TcpConnection>(_host, _port)});
    }
    for (Pair& pair : _pairs) {
      if (!pair.game->isClosed()) {
        pair.service->Send(pair.game->Poll());
      }
      pair.game->Send(pair.service->Poll());
    }
    std::erase_if(_pairs, [](const Pair& pair) {
      return pair.service->isClosed() ||
             (pair.game->isClosed() && pair.service->isConnected() && !pair.service->isSending());
    });
  }

 private:
  struct Pair {
    std::unique_ptr<TcpConnection> game;
    std::unique_ptr<TcpConnection> service;
  };

  TcpListener _listener;
  std::string _host;
  int _port = 0;
  bool _still = false;
  std::vector<Pair> _pairs;
};

// The rooms service over TCP, which keeps the last snapshot that the server has sent, and which
// may reach it through a `StillProxy`.
class SnapshotKeeper final : public RoomsService, private RoomsListener {
 public:
  explicit SnapshotKeeper(const Clock& clock, bool throughProxy = false) : _rooms(clock) {
    _rooms.SetListener(this);
    if (throughProxy) {
      _proxy = std::make_unique<StillProxy>();
    }
  }
  ~SnapshotKeeper() override { _rooms.SetListener(nullptr); }

  // Null until one has come, and again once it has been taken.
  Ref<BattleRestoreData> TakeSnapshot() { return std::exchange(_snapshot, nullptr); }
  // The server's word that a full disk in `folder` keeps it from keeping the room.
  void SayNotKept(const std::string& folder) { _listener->OnRoomNotKept(folder); }
  // And that it has kept the room since.
  void SayKept() { _listener->OnRoomKept(); }
  // While set, what the game sends to its room is lost, as by a server that went before it read it.
  void LoseWhatIsSent(bool lose) { _losing = lose; }
  // As a server that is stopped and then goes on: only through the proxy.
  void StandStill(bool still) { _proxy->StandStill(still); }

  void SetListener(RoomsListener* listener) override { _listener = listener; }
  void Poll() override {
    if (_proxy) {
      _proxy->Poll();
    }
    _rooms.Poll();
  }
  RoomsState state() const override { return _rooms.state(); }
  const std::string& roomName() const override { return _rooms.roomName(); }
  void PingRegions(std::vector<RoomsRegion> regions) override {
    _rooms.PingRegions(std::move(regions));
  }
  void Connect(const RoomsLogin& login) override {
    _rooms.Connect(_proxy ? _proxy->Through(login) : login);
  }
  void Reconnect() override { _rooms.Reconnect(); }
  void Disconnect() override { _rooms.Disconnect(); }
  void CreateRoom(const std::string& name, const RoomOptions& options) override {
    _rooms.CreateRoom(name, options);
  }
  void JoinRoom(const std::string& name) override { _rooms.JoinRoom(name); }
  void RejoinRoom(const std::string& name) override { _rooms.RejoinRoom(name); }
  void JoinRandomRoom(const std::string& filter) override { _rooms.JoinRandomRoom(filter); }
  void LeaveRoom() override { _rooms.LeaveRoom(); }
  void QueueEvent(std::uint8_t code, Bytes payload) override {
    if (!_losing) {
      _rooms.QueueEvent(code, std::move(payload));
    }
  }
  void Flush() override { _rooms.Flush(); }

 private:
  void OnPingResult(const std::vector<RoomsRegion>& regions) override {
    _listener->OnPingResult(regions);
  }
  void OnConnectedToMaster() override { _listener->OnConnectedToMaster(); }
  void OnDisconnected(DisconnectCause cause) override { _listener->OnDisconnected(cause); }
  void OnCreatedRoom() override { _listener->OnCreatedRoom(); }
  void OnJoinedRoom() override { _listener->OnJoinedRoom(); }
  void OnCreateRoomFailed(RoomRefusal reason, const std::string& message) override {
    _listener->OnCreateRoomFailed(reason, message);
  }
  void OnJoinRoomFailed(RoomRefusal reason, const std::string& message) override {
    _listener->OnJoinRoomFailed(reason, message);
  }
  void OnJoinRandomFailed(RoomRefusal reason, const std::string& message) override {
    _listener->OnJoinRandomFailed(reason, message);
  }
  void OnPlayerEnteredRoom(const std::string& userId) override {
    _listener->OnPlayerEnteredRoom(userId);
  }
  void OnErrorInfo(const std::string& text) override { _listener->OnErrorInfo(text); }
  void OnRoomNotKept(const std::string& folder) override { _listener->OnRoomNotKept(folder); }
  void OnEvent(std::uint8_t code, ByteView payload) override {
    _listener->OnEvent(code, payload);
    const Ref<PacketsData> batch = MPSerializer::Deserialize<PacketsData>(payload);
    for (const Ref<PacketData>& packet : batch ? batch->packets : List<Ref<PacketData>>{}) {
      if (packet->cmd == NCommand::BATTLE_RESTORE) {
        _snapshot = MPSerializer::Deserialize<BattleRestoreData>(packet->data.items());
      }
    }
  }

  std::unique_ptr<StillProxy> _proxy;
  TcpRoomsClient _rooms;
  RoomsListener* _listener = nullptr;
  Ref<BattleRestoreData> _snapshot;
  bool _losing = false;
};

// What a client takes over from a snapshot: all but the bullets, which it does not restore.
Bytes Essentials(FieldRestoreData field) {
  field.bullets = nullptr;
  return MPSerializer::Serialize(field);
}

class NetworkFlowsTest : public ClientTest {
 protected:
  NetworkFlowsTest() { playsBattles = true; }

  static NetworkController& network() { return *contexts().network.networkController().value; }
  static RoomsService& rooms() { return Service<RoomsService>(); }
  static GameState state() { return global().gameState().value; }
  void AwaitState(GameState awaited) {
    Await([awaited] { return state() == awaited; });
  }
  static void Surrender() { network().GiveUp(); }
  // Outlives the game, which calls it to the end.
  std::unique_ptr<SnapshotKeeper> keeper;

  // Another account of the same server, signed in as its own client would be.
  RoomsLogin SignInAnother(const std::string& accessToken) {
    const RestCipher cipher(Service<GameConfig>());
    PVantorAuthReq request{.accessToken = accessToken, .version = "1"};
    request.requestId = 1;
    const Ref<HttpTransfer> transfer = Service<HttpClient>().Send({
        .method = HttpMethod::Post,
        .url = RestOf(contexts()).Server->url + std::string(endpoint::PVantorAuth::kPath),
        .headers = {{"Session", RestController::kNoSession}, {"Content-Type", "application/bin"}},
        .body = cipher.Encrypt(Json::Write(request)),
    });
    Await([&] { return transfer->isDone(); });
    const auto login = Json::Read<PVantorAuthRes>(cipher.Decrypt(transfer->body).value());
    return {.host = network().Server->host,
            .userId = login->userId,
            .version = network().Version(),
            .session = login->session};
  }
  // What the client's own login gives.
  static RoomsLogin OwnLogin() {
    const RestController& rest = RestOf(contexts());
    return {.host = network().Server->host,
            .userId = std::string(rest.UserId),
            .version = network().Version(),
            .session = std::string(rest.Session)};
  }

  void AwaitMenu() {
    Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  }
  // The remembered room is one that the server has forgotten while the game was away: back, the
  // game tells the player that its battle is over.
  void RejoinARoomThatIsGone() {
    Settings& settings = Service<Settings>();
    settings.SetString("room", "gone_" + network().Version());
    settings.Save();
    game().app().SetPaused(true);
    driver().Wait(1);
    game().app().SetPaused(false);
    AwaitEvent("Battle restore");
    driver().Until("InfoPopup:Battle*over", Driver::kPatience);
  }
  // Leaves the result that a start showed by its Continue, and starts again: the result is not
  // shown any more, and `check` holds there too.
  void LeaveTheShownResultAndStartAgain(const std::function<void()>& check) {
    driver().Tap("BattleEndUI/continueButton");
    driver().Absent("BattleEndUI", Driver::kPatience);
    Boot();
    AwaitMenu();
    driver().Wait(2);
    EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
    check();
  }
  // Leaves the battle's end for the menu, as its window would.
  // As the result's window would, which this game has not.
  void LeaveResult() {
    NetworkController::ForgetUnreadResult();
    global().ReplaceGameState(GameState::END);
    AwaitMenu();
    Await([] { return global().waiting().value == WaitingSource::NONE; });
  }
  // A PvP battle given up, and the rooms connection lost once its result's window is up.
  void LoseTheConnectionUnderAResultWindow() {
    network().StartPvPBattle({}, /*bot=*/false);
    AwaitState(GameState::BATTLE);
    Surrender();
    driver().Until("BattleEndUI", Driver::kPatience);
    rooms().Disconnect();
  }
  // The first battle, which is lost, and on to the menu.
  void BootPastTheFirstBattle() {
    Boot();
    AwaitState(GameState::BATTLE);
    Surrender();
    AwaitState(GameState::LOOSE);
    LeaveResult();
  }
  // A PvP battle given up whose result's answer `proxy` loses, as it is lost to a game left before
  // it came.
  void LoseTheAnswerOfAPvpResult(FaultyProxy& proxy, int times = 1) {
    proxy.Spoil(std::string(endpoint::PvpBattleResult::kPath), {.status = Fault::kHangUp}, times);
    network().StartPvPBattle({}, /*bot=*/false);
    AwaitState(GameState::BATTLE);
    Surrender();
    driver().Until("networkError", Driver::kPatience);
  }
  // Past the first battle, in a training fight, with `keeper` for the rooms service.
  void FightATrainingBattleThroughTheKeeper() {
    BeforeStart([this](Game& game) {
      keeper = std::make_unique<SnapshotKeeper>(game.app().stage().Get<Clock>());
      game.app().stage().Provide<RoomsService>(*keeper);
    });
    BootPastTheFirstBattle();
    network().StartTrainingFight(LibraryOf(contexts()).pvp->battleId,
                                 ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP),
                                 true);
    AwaitState(GameState::BATTLE);
  }
  // Fights the battle that `start` asks for against the bot that the server calls in, and gives up.
  void LoseAgainstTheBot(const std::function<void()>& start, GameState result) {
    start();
    AwaitState(GameState::BATTLE);
    EXPECT_EQ(contexts().network.networkBattleMode().value, NetworkBattleMode::BOT);
    Surrender();
    AwaitState(result);
    EXPECT_EQ(Service<Settings>().GetString("room"), "");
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

// The lesson still runs when the result comes; the game is closed as soon as it is counted.
TEST_F(NetworkFlowsTest, AResultThatComesInTheMiddleOfTheLessonIsSavedAtOnce) {
  Boot();
  AwaitState(GameState::BATTLE);
  Await([] { return TutorialSystem::IsTutorial(); });
  Surrender();
  Await([] { return contexts().profile.tutorial().pvpBattleNum == 1; });

  Boot();
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);
  EXPECT_TRUE(TutorialSystem::IsTutorialCompleted(contexts()));
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
}

// A game left as the result's window comes up, before the player could read it, shows it again at
// the next start, and counts the battle once.
TEST_F(NetworkFlowsTest, AGameLeftAsTheResultWindowOpensShowsItAgain) {
  BootPastTheFirstBattle();
  const int defeats = contexts().profile.pvpDefeats().value;
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  // Up, but its panels not yet slid in.
  driver().Wait(0.5f);
  ASSERT_TRUE(Service<Settings>().HasKey("unread_result"));

  // Shown again, and left as soon once more, it is shown once more.
  for (int start = 0; start < 2; ++start) {
    Boot();
    AwaitMenu();
    driver().Until("BattleEndUI", Driver::kPatience);
    EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
    driver().Wait(0.5f);
    EXPECT_TRUE(Service<Settings>().HasKey("unread_result"));
  }
  // Read, it is forgotten.
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
  LeaveTheShownResultAndStartAgain(
      [&] { EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1); });
}

// A co-op result left by the back key as its window opens has been seen: it is not shown again, and
// a later battle left by the game is rejoined at the next start without it over its board.
TEST_F(NetworkFlowsTest, AResultLeftAsItsWindowOpensIsNotShownOverALaterBattle) {
  BootPastTheFirstBattle();
  network().StartCoopBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  driver().Back();
  AwaitMenu();
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));

  network().StartCoopBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  driver().Wait(2);
  Boot();
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
  driver().Wait(3);
  EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
}

// An older result that a start finds still unseen, beside the room of a battle begun after it: the
// start rejoins that battle with nothing over its board, and shows the older result in the menu
// after it. Each battle counts once.
TEST_F(NetworkFlowsTest, AnOlderUnseenResultWaitsForTheMenuAfterTheBattleThatAStartRejoins) {
  BootPastTheFirstBattle();
  const int defeats = contexts().profile.pvpDefeats().value;
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  // The note as it stands before the window has been read, as a game left then keeps it.
  TemporaryFolder kept;
  Settings unseen(kept.path() + "/settings.json");
  const std::vector<std::string> keys = {
      "unread_result",         "unread_result_battle",      "unread_result_taken",
      "unread_result_played",  "unread_result_coop_played", "unread_result_seen",
      "unread_result_saved",   "unread_result_user",        "unread_result_figures",
      "unread_result_balances"};
  for (const std::string& key : keys) {
    unseen.CopyKey(Service<Settings>(), key);
  }
  ASSERT_TRUE(unseen.HasKey("unread_result"));
  ASSERT_FALSE(unseen.HasKey("unread_result_seen"));
  driver().Wait(3);
  driver().Back();
  AwaitMenu();

  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  driver().Wait(2);
  for (const std::string& key : keys) {
    Service<Settings>().CopyKey(unseen, key);
  }
  Service<Settings>().Save();
  Boot();
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
  driver().Wait(3);
  EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);

  // The rejoined battle's own result, and then, in the menu, the older one.
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  driver().Wait(3);
  driver().Back();
  driver().Absent("BattleEndUI", Driver::kPatience);
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  driver().Wait(3);
  driver().Back();
  AwaitMenu();
  driver().Wait(2);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

// A room's note as an older build left it, with no battle's id, beside the unread result of its
// battle: the room is the result's own, and the start shows the result in the menu.
TEST_F(NetworkFlowsTest, ARoomNoteThatNamesNoBattleIsTakenForTheUnreadResultsOwn) {
  BootPastTheFirstBattle();
  const int defeats = contexts().profile.pvpDefeats().value;
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  driver().Wait(2);
  TemporaryFolder kept;
  Settings room(kept.path() + "/room.json");
  const std::vector<std::string> roomKeys = {"room",
                                             "pause_mode",
                                             "pause_battle_id",
                                             "pause_friend",
                                             "pause_no_reward",
                                             "pause_user",
                                             "pause_played_before",
                                             "pause_balances_before"};
  for (const std::string& key : roomKeys) {
    room.CopyKey(Service<Settings>(), key);
  }
  ASSERT_TRUE(room.HasKey("room"));
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  ASSERT_TRUE(Service<Settings>().HasKey("unread_result"));
  for (const std::string& key : roomKeys) {
    Service<Settings>().CopyKey(room, key);
  }
  Service<Settings>().DeleteKey("pause_server_battle");
  Service<Settings>().DeleteKey("pause_searching");
  Service<Settings>().Save();

  Boot();
  AwaitMenu();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  driver().Wait(3);
  driver().Back();
  AwaitMenu();
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
  EXPECT_EQ(Service<Settings>().GetString("room"), "");
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
}

int PvpBattlesInQuests() {
  int counted = 0;
  for (const auto& quest : Contexts::sharedInstance().profile.quests().dailyQuests) {
    if (quest && quest->lib && quest->lib->valueType == QuestValueType::PVP_BATTLE) {
      counted += quest->value;
    }
  }
  return counted;
}

// A game left on a battle's result window, with the saves of the result's taking lost (the answer
// to each, or the save itself), at least one of them stored, or none. A start whose save lacks the
// result takes it again; a start whose save holds it has the battle's quests in it too, as the
// first save of the taking holds them. Either way the result is shown once, and it counts once.
class AResultLeftWithItsSaves : public NetworkFlowsTest,
                                public testing::WithParamInterface<bool> {};

TEST_P(AResultLeftWithItsSaves, CountsOnceWithItsQuests) {
  const bool firstStored = GetParam();
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const int before = PvpBattlesInQuests();
  const int defeats = contexts().profile.pvpDefeats().value;
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  // The battle's own save has gone out at its start.
  driver().Wait(1);
  // The taking of the result sends two saves, each of which would hold it.
  const std::string save(endpoint::SetSaveData::kPath);
  if (firstStored) {
    proxy.Spoil(save, {.status = Fault::kHangUp, .reachesServer = true, .hangUps = 1});
  }
  proxy.Spoil(save, {.status = Fault::kHangUp}, firstStored ? 20 : 2);
  Surrender();
  AwaitState(GameState::LOOSE);
  driver().Wait(2);
  ASSERT_EQ(PvpBattlesInQuests(), before + 1);
  ASSERT_TRUE(Service<Settings>().HasKey("unread_result"));
  proxy.Heal(save);

  Boot();
  AwaitMenu();
  driver().Until("BattleEndUI", Driver::kPatience);
  driver().Wait(1);
  EXPECT_EQ(PvpBattlesInQuests(), before + 1);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  LeaveTheShownResultAndStartAgain([&] { EXPECT_EQ(PvpBattlesInQuests(), before + 1); });
}

INSTANTIATE_TEST_SUITE_P(NetworkFlows, AResultLeftWithItsSaves, testing::Bool(),
                         [](const auto& info) {
                           return info.param ? "TheFirstStored" : "NoneStored";
                         });

// A battle's quests count while its result's window is up, and their save goes out there: a game
// left before the menu keeps them.
TEST_F(NetworkFlowsTest, AGameLeftOnTheResultWindowKeepsTheBattlesQuests) {
  BootPastTheFirstBattle();
  const auto pvpBattles = [] {
    int counted = 0;
    for (const auto& quest : contexts().profile.quests().dailyQuests) {
      if (quest && quest->lib && quest->lib->valueType == QuestValueType::PVP_BATTLE) {
        counted += quest->value;
      }
    }
    return counted;
  };
  const int before = pvpBattles();
  ASSERT_GT(before, 0);
  LoseAgainstTheBot([] { network().StartPvPBattle({}, /*bot=*/false); }, GameState::LOOSE);
  driver().Wait(1);
  EXPECT_EQ(global().sceneState().value, SceneState::BATTLE);

  Boot();
  AwaitMenu();
  EXPECT_EQ(pvpBattles(), before + 1);
}

// The first battle is against the bot already. Each of the others finds nobody, and the server
// calls in a bot; the stored result comes back from the path of the battle's type.
TEST_F(NetworkFlowsTest, EveryKindOfBattleEndsInItsResult) {
  BootPastTheFirstBattle();
  const LibraryData& library = LibraryOf(contexts());
  const auto idOf = [&](BattleType type) {
    return library.battles.Find([&](const auto& battle) { return battle->type == type; })->id;
  };
  const auto pvpPlayer = [] {
    return ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP);
  };
  const std::pair<const char*, std::function<void()>> starts[] = {
      {"co-op", [] { network().StartCoopBattle({}, /*bot=*/false); }},
      {"leagues", [] { network().StartLeaguesBattle({}, {}); }},
      {"duel", [&] { network().StartDuelBattle(idOf(BattleType::CLAN_WAR_DUEL)); }},
      {"siege",
       [&] {
         network().StartSiegeBattle(idOf(BattleType::CLAN_WAR_SIEGE), "", "",
                                    {MakeRef<DefenderProfile>(library.defenders[0])}, false);
       }},
      {"training", [&] { network().StartTrainingFight(library.pvp->battleId, pvpPlayer(), true); }},
  };
  for (const auto& [name, start] : starts) {
    SCOPED_TRACE(name);
    LoseAgainstTheBot(start, GameState::LOOSE);
    LeaveResult();
  }
  EXPECT_EQ(contexts().profile.tutorial().coopBattleNum, 1);
}

TEST_F(NetworkFlowsTest, AValidRegionChangeReconnectsThere) {
  BootPastTheFirstBattle();
  ASSERT_TRUE(network().ChangeRegion("local-2"));
  Await([] { return !contexts().network.connected().value; });
  Await([] { return contexts().network.connected().value; });
  EXPECT_EQ(network().Region, "local-2");
  EXPECT_EQ(std::string(network().Server->name), "Local 2");
  EXPECT_EQ(Service<Settings>().GetString("region"), "local-2");
  EXPECT_FALSE(network().ChangeRegion("moon"));
  EXPECT_EQ(Service<Settings>().GetString("region"), "local-2");
  EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
}

// A server that has restarted may listen elsewhere than the list that the client holds says.
TEST_F(NetworkFlowsTest, AReconnectThatFailsAsksTheServerListAgain) {
  BootPastTheFirstBattle();
  const std::string host = network().Server->host;
  for (const Ref<LibPhotonServer>& server : RestOf(contexts()).PhotonServers) {
    server->host = "127.0.0.1:1";
  }
  ASSERT_TRUE(network().ChangeRegion("local"));
  Await([] { return !contexts().network.connected().value; });
  Await([] { return contexts().network.connected().value; });
  EXPECT_EQ(network().Server->host, host);
  EXPECT_TRUE(driver().FindAll("InfoPopup:Connection*lost").empty());
}

TEST_F(NetworkFlowsTest, ARejoinOfABattleThatIsGoneTellsThePlayerInTheMenu) {
  BootPastTheFirstBattle();
  Settings& settings = Service<Settings>();
  settings.SetInt("pause_battle_id", LibraryOf(contexts()).pvp->battleId);
  RejoinARoomThatIsGone();
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_EQ(settings.GetString("room"), "");
}

// A battle that ended while the player was away from it, whose room the rejoin finds gone: the
// result that the server paid is shown in the menu and counted once, not a word that it is gone.
TEST_F(NetworkFlowsTest, ARejoinOfABattleThatEndedMeanwhileShowsItsResult) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const int defeats = contexts().profile.pvpDefeats().value;
  LoseTheAnswerOfAPvpResult(proxy);
  Settings& settings = Service<Settings>();
  const std::string battleId = settings.GetString("unread_result");
  ASSERT_NE(battleId, "");
  // As the game left in the battle would have found it, its end unheard.
  NetworkController::ForgetUnreadResult();
  settings.SetString("room", "gone_" + network().Version());
  settings.SetInt("pause_battle_id", LibraryOf(contexts()).pvp->battleId);
  settings.SetString("pause_server_battle", battleId);
  settings.SetInt("pause_played_before", 1);
  settings.Save();

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_TRUE(driver().FindAll("InfoPopup:Battle*over").empty());
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 2);
  EXPECT_EQ(Service<Settings>().GetString("room"), "");
  EXPECT_FALSE(Service<Settings>().HasKey("pause_server_battle"));
  driver().Tap("BattleEndUI/continueButton");
  driver().Absent("BattleEndUI", Driver::kPatience);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

// A game left as its battle ended, before the answer of its result came: the next start reads the
// result that the server paid, counts the battle once and shows how it ended in the menu.
TEST_F(NetworkFlowsTest, ABattleLeftAsItEndedShowsItsResultAtTheNextStart) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const auto battles = [] { return contexts().profile.tutorial().pvpBattleNum; };
  const std::string path(endpoint::PvpBattleResult::kPath);
  const int defeats = contexts().profile.pvpDefeats().value;
  LoseTheAnswerOfAPvpResult(proxy);
  EXPECT_EQ(battles(), 1);
  ASSERT_NE(Service<Settings>().GetString("unread_result"), "");

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_TRUE(driver().FindAll("InfoPopup:Battle*over").empty());
  EXPECT_EQ(battles(), 2);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  // Left before it was read, it is shown again, and counts no more.
  driver().Wait(0.5f);
  ASSERT_TRUE(Service<Settings>().HasKey("unread_result"));
  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(battles(), 2);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  // Once read, and the save that holds it stored.
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
  // The lesson's, the one lost and the two starts'.
  EXPECT_EQ(proxy.Requests(path).size(), 4);
  // Read once, it is not read again.
  LeaveTheShownResultAndStartAgain([&] {
    EXPECT_EQ(battles(), 2);
    EXPECT_EQ(proxy.Requests(path).size(), 4);
  });
}

// A result shown again under a popup that opened at the same start, as an offer may, is not read
// until it has been up with nothing over it as long as its panels take to slide in.
TEST_F(NetworkFlowsTest, AResultUnderAnotherPopupIsReadOnlyOnceItIsUncovered) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  LoseTheAnswerOfAPvpResult(proxy);
  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  const std::function<void()> uncover = OpenAWordOverAll();
  driver().Wait(3);
  EXPECT_TRUE(Service<Settings>().HasKey("unread_result"));
  uncover();
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

// The note of an unread result is kept beside the notes of takes too: settings found damaged at the
// next start, or gone, leave it there, and the result is shown and counted once.
TEST_F(NetworkFlowsTest, AnUnreadResultOutlivesDamagedSettings) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const int defeats = contexts().profile.pvpDefeats().value;
  LoseTheAnswerOfAPvpResult(proxy);
  ASSERT_NE(Service<Settings>().GetString("unread_result"), "");
  Files::Write(dataFolder.path() + "/settings.json", "not settings");

  Boot();
  driver().Until("LocalSettingsSetAside", Driver::kPatience);
  driver().Tap("LocalSettingsSetAside/acceptButton");
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1);
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
  LeaveTheShownResultAndStartAgain(
      [&] { EXPECT_EQ(contexts().profile.pvpDefeats().value, defeats + 1); });
}

// A battle paid by the server before the game was left, whose answer never came: the next start
// loads balances that hold its gold already, and its quests count that gold all the same, once.
TEST_F(NetworkFlowsTest, TheGoldOfABattlePaidBeforeItsAnswerCountsInItsQuestsAtTheNextStart) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const auto collected = [] {
    int sum = 0;
    for (const auto& quest : contexts().profile.quests().dailyQuests) {
      if (quest && quest->lib && quest->lib->valueType == QuestValueType::COLLECT_CURRENCY &&
          quest->lib->valueId == static_cast<int>(CurrencyType::GOLD)) {
        sum += quest->value;
      }
    }
    return sum;
  };
  auto& dailies = contexts().profile.quests().dailyQuests;
  ASSERT_TRUE(std::ranges::any_of(dailies, [](const Ref<QuestProfile>& quest) {
    return quest && quest->lib && quest->lib->valueType == QuestValueType::COLLECT_CURRENCY &&
           quest->lib->valueId == static_cast<int>(CurrencyType::GOLD);
  })) << "the day's quests hold one of collected gold";
  const int before = collected();
  const int gold = contexts().profile.gold().value;
  proxy.Spoil(std::string(endpoint::PvpBattleResult::kPath),
              {.status = Fault::kHangUp, .reachesServer = true});
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  network().SendServiceCommand(NServiceCommand::WIN, ServiceWinData{});
  driver().Until("networkError", Driver::kPatience);

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  const int paid = contexts().profile.gold().value - gold;
  ASSERT_GT(paid, 0);
  driver().Wait(1);
  EXPECT_EQ(collected(), before + paid);
  driver().Wait(2);
  LeaveTheShownResultAndStartAgain([&] { EXPECT_EQ(collected(), before + paid); });
}

// What the player did in a battle that its quests count, the server's result lacks: a game left
// before the result was taken counts it at the next start all the same.
TEST_F(NetworkFlowsTest, ABattlesOwnFiguresCountWhenItsResultIsTakenAtTheNextStart) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const auto counted = [](QuestValueType type) {
    const QuestsComponent& quests = contexts().profile.quests();
    int sum = 0;
    for (const auto* list : {&quests.mainLineQuests, &quests.dailyQuests}) {
      for (const auto& quest : *list) {
        if (quest && quest->lib && quest->lib->valueType == type) {
          sum += quest->value;
        }
      }
    }
    return sum;
  };
  const int bosses = counted(QuestValueType::KILL_BOSS_ANY);
  const int tiers = counted(QuestValueType::TOWER_TIER);
  proxy.Spoil(std::string(endpoint::PvpBattleResult::kPath), {.status = Fault::kHangUp});
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  ProgressContext& progress = contexts().progress;
  progress.ReplacePlayerBossKill(2);
  progress.ReplacePlayerMaxTier(2);
  Surrender();
  driver().Until("networkError", Driver::kPatience);
  EXPECT_EQ(counted(QuestValueType::KILL_BOSS_ANY), bosses);

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(counted(QuestValueType::KILL_BOSS_ANY), bosses + 2);
  EXPECT_EQ(counted(QuestValueType::TOWER_TIER), std::max(tiers, 3));
}

// The connection drops as the battle ends, so that the result's request fails and the game goes
// back to the menu, where the start's ask for the unread result goes out too. Whichever answer
// comes first counts the battle; the other only finds it counted.
class AResultAskedTwice : public NetworkFlowsTest, public testing::WithParamInterface<bool> {};

TEST_P(AResultAskedTwice, CountsOnce) {
  // Whether the menu's ask meets the same trouble, so that one retry sends both.
  const bool bothFail = GetParam();
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const auto battles = [] { return contexts().profile.tutorial().pvpBattleNum; };
  const std::string path(endpoint::PvpBattleResult::kPath);
  const int chests = contexts().profile.pvpSupportChest().value;
  LoseTheAnswerOfAPvpResult(proxy, bothFail ? 2 : 1);
  global().ReplaceGameState(GameState::DISCONNECT);
  rooms().Disconnect();
  if (bothFail) {
    Await([&] { return proxy.Requests(path).size() == 3; });
    driver().Wait(1);
    EXPECT_EQ(battles(), 1);
  } else {
    driver().Until("BattleEndUI", Driver::kPatience);
    EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
    EXPECT_EQ(battles(), 2);
  }
  driver().Tap("networkError/actionButton");
  Await([&] { return proxy.Requests(path).size() == 4 + bothFail; });
  driver().Until("BattleEndUI", Driver::kPatience);
  driver().Wait(2);
  EXPECT_EQ(battles(), 2);
  EXPECT_EQ(contexts().profile.pvpSupportChest().value, chests + 1);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

INSTANTIATE_TEST_SUITE_P(NetworkFlows, AResultAskedTwice, testing::Bool(),
                         [](const auto& info) { return info.param ? "BothFail" : "MenuAnswers"; });

// The note of a battle left as it ended is its player's: a start that signs in another account on
// the same data folder neither counts it nor shows it.
TEST_F(NetworkFlowsTest, AnUnreadResultIsNotReadByAnotherAccount) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const std::string path(endpoint::PvpBattleResult::kPath);
  LoseTheAnswerOfAPvpResult(proxy);
  ASSERT_NE(Service<Settings>().GetString("unread_result"), "");
  const std::string token = dataFolder.path() + "/account.token";
  const std::string kept = dataFolder.path() + "/first.token";
  std::filesystem::rename(token, kept);

  const std::string first(RestOf(contexts()).UserId);
  Boot();
  EXPECT_NE(std::string(RestOf(contexts()).UserId), first);
  AwaitState(GameState::BATTLE);
  Surrender();
  AwaitState(GameState::LOOSE);
  const int chests = contexts().profile.pvpSupportChest().value;
  const int gold = contexts().profile.gold().value;
  LeaveResult();
  driver().Wait(3);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);
  EXPECT_EQ(contexts().profile.pvpSupportChest().value, chests);
  EXPECT_EQ(contexts().profile.gold().value, gold);
  EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
  EXPECT_EQ(proxy.Requests(path).size(), 3);
}

// A friend's room whose maker was away while the code was on the screen: back from a moment away it
// is rejoined, and back from long enough that the server gave its seat up it is made again under
// the code that the player still sees. Either way the player still waits there, and it is not given
// up as a room that the game left.
class AFriendsRoomWhoseMakerWasAway : public NetworkFlowsTest,
                                      public testing::WithParamInterface<float> {};

TEST_P(AFriendsRoomWhoseMakerWasAway, IsKeptUnderItsCode) {
  BootPastTheFirstBattle();
  driver().Tap("chooseBattleButton");
  driver().Tap("ChooseBattlePopup/friendsButton");
  driver().Tap("FriendsPopup/createRoomButton");
  driver().Until("FriendRoomPopup/codeText", Driver::kPatience);
  Await([] { return rooms().isInRoom(); });
  const std::string room = rooms().roomName();
  game().app().SetPaused(true);
  driver().Wait(GetParam());
  game().app().SetPaused(false);
  AwaitEvent("Battle restore");
  Await([&] { return rooms().isInRoom(); });
  EXPECT_EQ(Service<Settings>().GetString("room"), room);
  for (const float wait : {0.0f, 15.0f}) {
    driver().Wait(wait);
    EXPECT_TRUE(rooms().isInRoom());
    EXPECT_EQ(rooms().roomName(), room);
    EXPECT_FALSE(driver().FindAll("FriendRoomPopup/codeText").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(NetworkFlows, AFriendsRoomWhoseMakerWasAway, testing::Values(1.0f, 200.0f),
                         [](const auto& info) {
                           return info.param < 60 ? "ForAMoment" : "UntilTheServerLostIt";
                         });

// A search that the server lost while the game was away goes on when the game is back: the player
// still sees it.
TEST_F(NetworkFlowsTest, ASearchThatTheServerLostGoesOn) {
  BootPastTheFirstBattle();
  // Past the battles against the bot, so that nobody comes.
  contexts().profile.tutorial().pvpBattleNum = LibraryOf(contexts()).pvp->firstBotBattleCount;
  driver().Tap("pvpButton");
  driver().Until("BattleWaitHintPopup", Driver::kPatience);
  Await([] { return rooms().isInRoom(); });
  game().app().SetPaused(true);
  driver().Wait(200);
  game().app().SetPaused(false);
  AwaitEvent("Battle restore");
  Await([] { return rooms().isInRoom(); });
  driver().Wait(2);
  EXPECT_TRUE(rooms().isInRoom());
  EXPECT_FALSE(driver().FindAll("BattleWaitHintPopup").empty());
  EXPECT_TRUE(driver().FindAll("InfoPopup").empty());
  EXPECT_EQ(contexts().network.roomState().value, RoomState::CREATED);
}

// What asked for the room of a battle that has begun, such as a search that would start again, is
// not asked again when the battle is gone.
TEST_F(NetworkFlowsTest, TheAskerOfABattleThatHadBegunIsNotToldThatItsRejoinFailed) {
  BootPastTheFirstBattle();
  int failed = 0;
  network().StartPvPBattle([&] { ++failed; }, /*bot=*/true);
  AwaitState(GameState::BATTLE);
  RejoinARoomThatIsGone();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
}

// A room left by another account signed in on the same data folder, whose token has been put back
// since, is not the player's: it is forgotten without a word of a battle over.
TEST_F(NetworkFlowsTest, ARoomLeftByAnotherAccountIsNotRejoined) {
  BootPastTheFirstBattle();
  const std::string token = dataFolder.path() + "/account.token";
  const std::string kept = dataFolder.path() + "/first.token";
  std::filesystem::rename(token, kept);
  Boot();
  AwaitState(GameState::BATTLE);
  Surrender();
  AwaitState(GameState::LOOSE);
  LeaveResult();
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  ASSERT_NE(Service<Settings>().GetString("room"), "");
  std::filesystem::rename(kept, token);

  Boot();
  AwaitMenu();
  driver().Wait(5);
  EXPECT_TRUE(driver().FindAll("InfoPopup:Battle*over").empty());
  EXPECT_THAT(Events(), testing::Not(testing::Contains("Battle restore")));
  EXPECT_EQ(Service<Settings>().GetString("room"), "");
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
}

// The server keeps a result that found its disk full until there is room, and pays it then: a start
// whose ask meets the full disk tells the player, keeps the note and reads it at a later start.
TEST_F(NetworkFlowsTest, AnUnreadResultThatWaitsForRoomIsReadAtALaterStart) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const std::string path(endpoint::PvpBattleResult::kPath);
  LoseTheAnswerOfAPvpResult(proxy);

  proxy.Spoil(path, {.status = 507, .json = R"({"status":1,"folder":"/games/quorvex/server"})"});
  Boot();
  driver().Until("networkError", Driver::kPatience);
  driver().Expect("networkError/headerText", "The disk is full");
  EXPECT_TRUE(Service<Settings>().HasKey("unread_result"));
  driver().Tap("networkError/actionButton");
  driver().Wait(1);
  EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
  EXPECT_EQ(proxy.Requests(path).size(), 3);

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_EQ(proxy.Requests(path).size(), 4);
  // Once read.
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

// Every kind of battle left as it ended shows its result in the menu at the next start.
// The server has paid the lesson as its end is heard, while the battle here may still be playing
// its last steps: a game left then shows the lesson's result at the next start, and the lesson is
// not begun anew.
TEST_F(NetworkFlowsTest, ALessonLeftAsItsEndIsHeardShowsItsResultAndIsNotBegunAnew) {
  Boot();
  AwaitState(GameState::BATTLE);
  Surrender();
  Await([] { return Service<Settings>().HasKey("unread_result"); });
  ASSERT_EQ(contexts().profile.tutorial().pvpBattleNum, 0);

  Boot();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);
  EXPECT_EQ(contexts().profile.pvpDefeats().value, 1);
  driver().Tap("BattleEndUI/continueButton");
  driver().Absent("BattleEndUI", Driver::kPatience);
  driver().Wait(2);
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_NE(state(), GameState::BATTLE);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

TEST_F(NetworkFlowsTest, EveryKindOfBattleLeftAsItEndedShowsItsResultAtTheNextStart) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  // Each start has a library of its own.
  const auto library = []() -> const LibraryData& { return LibraryOf(contexts()); };
  const auto idOf = [&](BattleType type) {
    return library().battles.Find([&](const auto& battle) { return battle->type == type; })->id;
  };
  struct Kind {
    const char* name;
    std::string_view path;
    std::function<void()> start;
  };
  const Kind kinds[] = {
      {"co-op", endpoint::CoopBattleResult::kPath,
       [] { network().StartCoopBattle({}, /*bot=*/false); }},
      {"leagues", endpoint::LeaguesBattleResult::kPath,
       [] { network().StartLeaguesBattle({}, {}); }},
      {"duel", endpoint::ClanWarDuelBattleResult::kPath,
       [&] { network().StartDuelBattle(idOf(BattleType::CLAN_WAR_DUEL)); }},
      {"siege", endpoint::ClanWarSiegeBattleResult::kPath,
       [&] {
         network().StartSiegeBattle(idOf(BattleType::CLAN_WAR_SIEGE), "", "",
                                    {MakeRef<DefenderProfile>(library().defenders[0])}, false);
       }},
      {"training", endpoint::PvpBattleResult::kPath,
       [&] {
         network().StartTrainingFight(library().pvp->battleId,
                                      ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP),
                                      true);
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path(kind.path);
    const std::size_t asked = proxy.Requests(path).size();
    proxy.Spoil(path, {.status = Fault::kHangUp});
    kind.start();
    AwaitState(GameState::BATTLE);
    Surrender();
    AwaitState(GameState::RESULT);
    driver().Until("networkError", Driver::kPatience);
    ASSERT_NE(Service<Settings>().GetString("unread_result"), "");

    Boot();
    driver().Until("BattleEndUI", Driver::kPatience);
    EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
    driver().Wait(2);
    EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
    EXPECT_EQ(proxy.Requests(path).size(), asked + 2);
    driver().Tap("BattleEndUI/continueButton");
    driver().Absent("BattleEndUI", Driver::kPatience);
  }
  EXPECT_EQ(contexts().profile.tutorial().coopBattleNum, 1);
}

// A result that came once the connection had taken the player out of the battle is shown in the
// menu, and counted once.
TEST_F(NetworkFlowsTest, AResultTakenAfterTheConnectionIsLostIsShownInTheMenu) {
  BootPastTheFirstBattle();
  network().StartPvPBattle({}, /*bot=*/false);
  AwaitState(GameState::BATTLE);
  Surrender();
  AwaitState(GameState::RESULT);
  global().ReplaceGameState(GameState::DISCONNECT);
  rooms().Disconnect();
  Await([] { return contexts().profile.tutorial().pvpBattleNum == 2; });
  AwaitMenu();
  driver().Until("BattleEndUI", Driver::kPatience);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 2);
  driver().Wait(2);
  EXPECT_FALSE(Service<Settings>().HasKey("unread_result"));
}

// A battle's result window stays when the rooms connection is lost under it, the server gone for
// a moment say: the battle has ended, and Continue leads to the menu as it would have.
TEST_F(NetworkFlowsTest, AResultWindowStaysWhenTheConnectionIsLostUnderIt) {
  BootPastTheFirstBattle();
  LoseTheConnectionUnderAResultWindow();
  EXPECT_FALSE(driver().StepUntil([this] { return driver().FindAll("BattleEndUI").empty(); }, 5));
  EXPECT_EQ(global().sceneState().value, SceneState::BATTLE);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 2);
  driver().Tap("BattleEndUI/continueButton");
  driver().Tap("BattleEndUI/continueButton");
  AwaitMenu();
  EXPECT_TRUE(driver().FindAll("BattleEndUI").empty());
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 2);
}

// A connection found again while the result's window was up looks for a battle to rejoin once the
// menu is back. A search that the player begins as the menu comes is not taken for one: it goes on.
TEST_F(NetworkFlowsTest, ASearchBegunAsTheMenuComesAfterAReconnectGoesOn) {
  BootPastTheFirstBattle();
  LoseTheConnectionUnderAResultWindow();
  Await([] { return !contexts().network.connected().value; });
  Await([] { return contexts().network.connected().value; });
  NetworkController::ForgetUnreadResult();
  global().ReplaceGameState(GameState::END);
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  network().StartPvPBattle({}, /*bot=*/false);
  EXPECT_TRUE(driver().StepUntil(
      [] { return contexts().network.roomState().value == RoomState::CREATED; }, 5));
  driver().Wait(1);
  EXPECT_EQ(contexts().network.roomState().value, RoomState::CREATED);
  EXPECT_EQ(Service<Settings>().GetInt("pause_searching"), 1);
  EXPECT_NE(Service<Settings>().GetString("room"), "");
}

// A game left while it still looks for an opponent lost nothing: back, it comes to the menu without
// a word of a lost battle, whether the room's battle was yet to begin or the room was dropped.
TEST_F(NetworkFlowsTest, AGameLeftDuringTheSearchComesBackWithoutABattleOver) {
  BootPastTheFirstBattle();
  network().StartPvPBattle({}, /*bot=*/false);
  Await([] { return contexts().network.roomState().value == RoomState::CREATED; });
  ASSERT_NE(state(), GameState::BATTLE);
  ASSERT_NE(Service<Settings>().GetString("room"), "");

  Boot();
  AwaitEvent("Battle restore");
  EXPECT_FALSE(
      driver().StepUntil([this] { return !driver().FindAll("InfoPopup:Battle*over").empty(); }, 5));
  EXPECT_EQ(global().sceneState().value, SceneState::MAIN_MENU);
  EXPECT_EQ(Service<Settings>().GetString("room"), "");
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 1);
}

// Takes the player's seat in a room and then says nothing, as a connection that has died unnoticed.
struct StaleConnection : RoomsListener {
  StaleConnection(const Clock& clock, const RoomsLogin& login, const std::string& room)
      : rooms(clock) {
    rooms.SetListener(this);
    rooms.Connect(login);
    this->room = room;
  }
  ~StaleConnection() override { rooms.SetListener(nullptr); }

  void OnPingResult(const std::vector<RoomsRegion>&) override {}
  void OnConnectedToMaster() override { rooms.RejoinRoom(room); }
  void OnDisconnected(DisconnectCause) override {}
  void OnCreatedRoom() override {}
  void OnJoinedRoom() override { seated = true; }
  void OnCreateRoomFailed(RoomRefusal, const std::string&) override {}
  void OnJoinRoomFailed(RoomRefusal, const std::string&) override {}
  void OnJoinRandomFailed(RoomRefusal, const std::string&) override {}
  void OnPlayerEnteredRoom(const std::string&) override {}
  void OnEvent(std::uint8_t, ByteView) override {}
  void OnErrorInfo(const std::string&) override {}

  TcpRoomsClient rooms;
  std::string room;
  bool seated = false;
};

TEST_F(NetworkFlowsTest, ARejoinIsTriedAgainWhileTheOldConnectionStands) {
  BootPastTheFirstBattle();
  network().StartTrainingFight(LibraryOf(contexts()).pvp->battleId,
                               ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP), true);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  game().app().SetPaused(true);
  StaleConnection stale(driver().clock(), OwnLogin(), Service<Settings>().GetString("room"));
  Await([&] {
    stale.rooms.Poll();
    stale.rooms.Flush();
    return stale.seated;
  });

  game().app().SetPaused(false);
  AwaitEvent("Battle restore");
  // The service drops the silent connection after its time, and only then lets the player in.
  driver().Wait(10);
  EXPECT_NE(state(), GameState::BATTLE);
  EXPECT_TRUE(HasFlag(global().waiting().value, WaitingSource::ROOM));
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
}

// Another player, who looks for a PvP room and plays in it without lifting a finger.
struct Rival : RoomsListener {
  Rival(const Clock& clock, const RoomsLogin& login, const LibraryData& library)
      : rooms(clock), info(*StarterPlayer(library)) {
    rooms.SetListener(this);
    rooms.Connect(login);
    info.userId = login.userId;
    info.name = "Rival";
  }
  ~Rival() override { rooms.SetListener(nullptr); }

  void Poll() {
    rooms.Poll();
    rooms.Flush();
  }
  template <class Record>
  void Say(const Record& record) {
    rooms.QueueEvent(static_cast<std::uint8_t>(Record::kCommand), MPSerializer::Serialize(record));
  }

  void OnPingResult(const std::vector<RoomsRegion>&) override {}
  void OnConnectedToMaster() override { inLobby = true; }
  void OnDisconnected(DisconnectCause) override { inLobby = false; }
  // A friend's room, by its name with the version.
  void Host(const std::string& name, int battleId) {
    hosted = battleId;
    // As every client's room, it names its battle.
    rooms.CreateRoom(name, {.seats = 2,
                            .seatKeptMs = 120'000,
                            .roomKeptMs = 60'000,
                            .properties = {Share(RoomProperty{"C0", std::to_string(battleId)})}});
  }

  void OnCreatedRoom() override {
    Say(RoomInitData{.visible = false, .open = true, .battleId = hosted, .friend_ = true});
  }
  void OnJoinedRoom() override {
    if (hosted == 0) {
      Say(BattleConnectData{});
    }
  }
  void OnCreateRoomFailed(RoomRefusal reason, const std::string&) override {
    ADD_FAILURE() << "create refused " << static_cast<int>(reason);
  }
  void OnJoinRoomFailed(RoomRefusal reason, const std::string&) override {
    ADD_FAILURE() << "join refused " << static_cast<int>(reason);
  }
  void OnJoinRandomFailed(RoomRefusal, const std::string&) override {}
  void OnPlayerEnteredRoom(const std::string&) override {}
  void OnErrorInfo(const std::string&) override {}
  void OnEvent(std::uint8_t, ByteView payload) override {
    const Ref<PacketsData> batch = MPSerializer::Deserialize<PacketsData>(payload);
    ASSERT_TRUE(batch);
    for (const Ref<PacketData>& packet : batch->packets) {
      isSetUp |= packet->cmd == NCommand::ROOM_INIT;
      if (packet->cmd == NCommand::BATTLE_CONNECT || packet->cmd == NCommand::ROOM_INIT) {
        Say(*info.SaveData());
        Say(NBattleCommandData{NBattleCommand::START});
      } else if (packet->cmd == NCommand::BATTLE_START) {
        start = MPSerializer::Deserialize<BattleStartData>(packet->data.items());
        Say(NBattleCommandData{NBattleCommand::READY});
      } else if (packet->cmd == NCommand::BATTLE_END) {
        hasEnded = true;
      }
    }
  }

  TcpRoomsClient rooms;
  PlayerInfo info;
  int hosted = 0;
  bool isSetUp = false;  // the room is open to the friend
  bool inLobby = false;
  Ref<BattleStartData> start;
  bool hasEnded = false;
};

// A condition that first lets the friend's client take what has come for it.
std::function<bool()> Polling(Rival& friend_, const std::function<bool()>& done) {
  return [&friend_, done] {
    friend_.Poll();
    return done();
  };
}

// The game run twice on one account, whose two clients start a battle at one instant: the second
// room to be made takes a name of its own. A room that cannot be made is told in the player's
// words.
TEST_F(NetworkFlowsTest, ARoomWhoseNameIsTakenIsMadeUnderAnother) {
  BootPastTheFirstBattle();
  Rival twin(driver().clock(), OwnLogin(), LibraryOf(contexts()));
  const auto stepping = [&](const std::function<bool()>& done) {
    return [&twin, done] {
      twin.Poll();
      return done();
    };
  };
  Await(stepping([&] { return twin.inLobby; }));
  // Within one instant, as of a clan chat's two offers, each name gets a stamp of its own.
  const std::int64_t stamp = network().NewRoomStamp();
  EXPECT_GE(stamp, Service<Clock>().Now().ticks());
  EXPECT_GT(network().NewRoomStamp(), stamp);

  const DateTime instant = Service<Clock>().Now().AddSeconds(30);
  const int battleId = LibraryOf(contexts()).pvp->battleId;
  const std::string prefix = fmt::format("test_{}_", std::string_view(RestOf(contexts()).UserId));
  twin.Host(fmt::format("{}{}_{}", prefix, instant.ticks(), network().Version()), battleId);
  Await(stepping([&] { return twin.isSetUp; }));
  driver().clock().Set(Service<Clock>().ToUtc(instant));
  ASSERT_EQ(Service<Clock>().Now().ticks(), instant.ticks());

  network().StartTrainingFight(battleId,
                               ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP), true);
  Await(stepping([] { return state() == GameState::BATTLE; }));
  const std::string room = Service<Settings>().GetString("room");
  EXPECT_TRUE(room.starts_with(prefix)) << room;
  EXPECT_NE(room, fmt::format("{}{}_{}", prefix, instant.ticks(), network().Version()));
  Surrender();
  AwaitState(GameState::LOOSE);
  LeaveResult();

  // A friend's code is the room's name, which the friend joins: it is not changed.
  twin.isSetUp = twin.inLobby = false;
  twin.rooms.LeaveRoom();
  Await(stepping([&] { return twin.inLobby; }));
  twin.Host("pvpTAKEN77_" + network().Version(), battleId);
  Await(stepping([&] { return twin.isSetUp; }));
  network().CreateBattle({.roomName = "pvpTAKEN77",
                          .battleId = battleId,
                          .player = ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP),
                          .friend_ = true});
  driver().Until("info", 30);
  driver().Expect("info/headerText", "No battle room");
  driver().Expect("info/bodyText", "A battle room of this name is open already.*");
  EXPECT_FALSE(HasFlag(global().waiting().value, WaitingSource::ROOM));
}

TEST_F(NetworkFlowsTest, TwoPlayersMeetInPvp) {
  BootPastTheFirstBattle();
  const RoomsLogin login = SignInAnother("rival");
  Rival rival(driver().clock(), login, LibraryOf(contexts()));
  const auto stepping = [&](const std::function<bool()>& done) {
    return [&rival, done] {
      rival.Poll();
      return done();
    };
  };
  Await(stepping([&] { return rival.inLobby; }));

  network().StartPvPBattle({}, /*bot=*/false);
  Await(stepping([] { return contexts().network.roomState().value == RoomState::CREATED; }));
  rival.rooms.JoinRandomRoom(fmt::format("C0 == {} AND C5 == '{}'",
                                         LibraryOf(contexts()).pvp->battleId, network().Version()));
  Await(stepping([] { return state() == GameState::BATTLE; }));
  ASSERT_TRUE(rival.start);
  EXPECT_EQ(rival.start->creator, RestOf(contexts()).UserId);
  EXPECT_EQ(contexts().network.networkBattleMode().value, NetworkBattleMode::OPPONENT);
  EXPECT_TRUE(Present(contexts().profile.pvpLastOpponents().value).Contains(login.userId));

  Surrender();
  Await(stepping([] { return state() == GameState::LOOSE; }));
  EXPECT_TRUE(rival.hasEnded);
  EXPECT_EQ(contexts().profile.tutorial().pvpBattleNum, 2);
  LeaveResult();
}

// The creator's own side of the snapshot, since the client created the room.
TEST_F(NetworkFlowsTest, ACutAndAPauseInMidBattleRejoinToTheServersBattle) {
  FightATrainingBattleThroughTheKeeper();
  const String battleId = network().NBattleId;
  const auto expectTheServersBattle = [&] {
    Ref<BattleRestoreData> snapshot;
    Await([&] { return (snapshot = keeper->TakeSnapshot()) != nullptr; });
    const Ref<BattleRestoreData> own = BattleExtension::BattleRestoreSave(contexts());
    EXPECT_EQ(Essentials(*own->player), Essentials(*snapshot->player));
    EXPECT_EQ(Essentials(*own->enemy), Essentials(*snapshot->enemy));
    EXPECT_EQ(own->waveData->totalTime, snapshot->waveData->totalTime);
    AwaitState(GameState::BATTLE);
    EXPECT_EQ(network().NBattleId, battleId);
  };

  driver().Wait(3);
  keeper->Disconnect();
  expectTheServersBattle();

  driver().Wait(3);
  game().app().SetPaused(true);
  driver().Wait(2);
  game().app().SetPaused(false);
  expectTheServersBattle();
  EXPECT_GT(Side::Monsters(contexts(), true).GetEntities().count(), 0);
}

// A call that finds the server's disk full while a battle is in play is not told of over the board,
// which plays on without the player, who could do nothing there: the battle has its own word of the
// disk. The call is tried again quietly while the battle runs, so that it is kept as soon as room
// is made, and once the battle is over, and told of only if the disk is full still.
TEST_F(NetworkFlowsTest, AFullDiskInPlayIsToldOnlyOnceTheBattleIsOverIfItIsFullStill) {
  FaultyProxy proxy;
  ThroughProxy(proxy);
  BootPastTheFirstBattle();
  const std::string save(endpoint::SetSaveData::kPath);
  const auto inPlay = [] {
    return state() == GameState::BATTLE || state() == GameState::ANIMATION;
  };
  for (const bool fullStill : {false, true}) {
    const std::size_t asked = proxy.Requests(save).size();
    proxy.Spoil(save, {.status = 507, .json = R"({"status":1,"folder":"/games/quorvex/server"})"},
                100);
    network().StartPvPBattle({}, /*bot=*/true);
    AwaitState(GameState::BATTLE);
    Await([&] { return proxy.Requests(save).size() > asked; });
    driver().Wait(3);
    driver().Absent("networkError", 0);
    if (!fullStill) {
      proxy.Heal(save);
      const std::size_t healed = proxy.Requests(save).size();
      Await([&] { return proxy.Requests(save).size() > healed; });
      EXPECT_TRUE(inPlay());
    } else {
      const std::size_t before = proxy.Requests(save).size();
      Await([&] { return proxy.Requests(save).size() > before; });
      EXPECT_TRUE(inPlay());
      driver().Absent("networkError", 0);
    }
    const std::size_t played = proxy.Requests(save).size();
    Surrender();
    AwaitState(GameState::LOOSE);
    if (fullStill) {
      Await([&] { return proxy.Requests(save).size() > played; });
      driver().Until("networkError", Driver::kPatience);
      driver().Expect("networkError/bodyText", "*the disk that holds /games/quorvex/server has*");
      proxy.Heal(save);
      driver().Tap("networkError/actionButton");
    }
    driver().Wait(2);
    driver().Absent("networkError", 0);
    LeaveResult();
  }
}

// A give-up that the server never read, gone with a connection that was lost just after it, is
// given again as the battle is rejoined: the battle ends as the player asked, instead of playing
// on.
TEST_F(NetworkFlowsTest, AGiveUpThatTheServerNeverReadIsGivenAgainAsTheBattleIsRejoined) {
  FightATrainingBattleThroughTheKeeper();
  driver().Wait(2);
  keeper->LoseWhatIsSent(true);
  Surrender();
  driver().Wait(0.5);
  keeper->LoseWhatIsSent(false);
  EXPECT_EQ(state(), GameState::BATTLE);
  keeper->Disconnect();
  Await([&] { return keeper->TakeSnapshot() != nullptr; });
  EXPECT_TRUE(driver().StepUntil([] { return state() == GameState::LOOSE; }, 5));
}

// So is one lost with the game itself, killed or closed as the question closes after its Yes: the
// battle that the next start rejoins ends as the player asked, and does not play on to be won.
TEST_F(NetworkFlowsTest, AGiveUpLostWithTheGameIsGivenAgainAtTheNextStart) {
  BeforeStart([this](Game& game) {
    keeper = std::make_unique<SnapshotKeeper>(game.app().stage().Get<Clock>());
    game.app().stage().Provide<RoomsService>(*keeper);
  });
  BootPastTheFirstBattle();
  network().StartPvPBattle({}, /*bot=*/true);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  driver().Wait(2);
  keeper->LoseWhatIsSent(true);
  driver().Back();
  driver().Until("DialogPopup", Driver::kPatience);
  driver().Tap("DialogPopup/acceptButton");
  EXPECT_EQ(Service<Settings>().GetString("pause_given_up"), std::string_view(battleId));
  Boot();
  AwaitEvent("Battle restore");
  EXPECT_TRUE(driver().StepUntil([] { return state() == GameState::LOOSE; }, 10));
  EXPECT_EQ(network().NBattleId, battleId);
  EXPECT_EQ(Service<Settings>().GetString("pause_given_up"), "");
}

// A game whose note of its battle was never written (a full disk), went with damaged settings or
// names an earlier room, comes back to the battle whose seat the server keeps for it; one whose
// battle ended meanwhile is told nothing of a seat.
TEST_F(NetworkFlowsTest, ABattleWhoseNoteWasLostIsFoundAgainByTheSeatThatTheServerKeeps) {
  BootPastTheFirstBattle();
  network().StartPvPBattle({}, /*bot=*/true);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  driver().Wait(3);
  const auto forgetTheRoom = [] {
    Settings& settings = Service<Settings>();
    for (const char* key :
         {"room", "pause_mode", "pause_battle_id", "pause_friend", "pause_no_reward",
          "pause_searching", "pause_server_battle", "pause_played_before", "pause_user"}) {
      settings.DeleteKey(key);
    }
    settings.Save();
  };
  forgetTheRoom();

  Boot();
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
  EXPECT_EQ(Service<Settings>().GetString("pause_server_battle"), std::string_view(battleId));

  // A note of another room, which a full disk kept from being brought up to date, gives way too.
  driver().Wait(2);
  Settings& settings = Service<Settings>();
  settings.SetString("room", "pvp_gone_" + network().Version());
  settings.SetString("pause_server_battle", "an earlier battle");
  settings.Save();
  Boot();
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
  EXPECT_TRUE(driver().FindAll("InfoPopup:Battle*over").empty());

  Surrender();
  AwaitState(GameState::LOOSE);
  LeaveResult();
  forgetTheRoom();
  Boot();
  AwaitMenu();
  driver().Wait(3);
  EXPECT_EQ(state(), GameState::NONE);
  EXPECT_TRUE(driver().FindAll("InfoPopup").empty());
}

// The note of a battle's room is kept beside the notes of takes too: settings found damaged after a
// kill in the battle leave it there, and the next start comes back to the battle.
TEST_F(NetworkFlowsTest, ABattlesNoteOutlivesDamagedSettings) {
  BootPastTheFirstBattle();
  network().StartPvPBattle({}, /*bot=*/true);
  AwaitState(GameState::BATTLE);
  const String battleId = network().NBattleId;
  driver().Wait(3);
  const std::string room = Service<Settings>().GetString("room");
  ASSERT_FALSE(room.empty());
  const Settings copy(dataFolder.path() + "/" + PendingTakesCopy::kFileName);
  EXPECT_EQ(copy.GetString("room"), room);
  EXPECT_EQ(copy.GetString("pause_server_battle"), std::string_view(battleId));
  Files::Write(dataFolder.path() + "/settings.json", "not settings");

  Boot();
  driver().Until("LocalSettingsSetAside", Driver::kPatience);
  driver().Tap("LocalSettingsSetAside/acceptButton");
  AwaitEvent("Battle restore");
  AwaitState(GameState::BATTLE);
  EXPECT_EQ(network().NBattleId, battleId);
  EXPECT_EQ(Service<Settings>().GetString("room"), room);
  Surrender();
  AwaitState(GameState::LOOSE);
  LeaveResult();
  EXPECT_EQ(Settings(dataFolder.path() + "/" + PendingTakesCopy::kFileName).GetString("room"), "");
}

// The word that a battle cannot be kept lies over the player's board, which plays on beneath it and
// takes the player's taps, until the server has kept the room again. It is of no use once the
// battle has ended, whose result has its own.
TEST_F(NetworkFlowsTest, TheWordThatABattleCannotBeKeptLeavesTheBoardFreeAndGoesWithItsEnd) {
  FightATrainingBattleThroughTheKeeper();
  keeper->SayNotKept("/games/quorvex/server");
  driver().Until("battleNotKeptPanel", Driver::kPatience);
  driver().Expect("battleNotKeptPanel", "*battle goes on*/games/quorvex/server*");
  EXPECT_TRUE(driver().FindAll("InfoPopup").empty());
  const int vitalPower = Side::VitalPower(contexts(), true);
  driver().Tap("battleHud/buildButton");
  Await([&] { return Side::VitalPower(contexts(), true) < vitalPower; });
  keeper->SayKept();
  driver().Absent("battleNotKeptPanel", Driver::kPatience);

  keeper->SayNotKept("/games/quorvex/server");
  driver().Until("battleNotKeptPanel", Driver::kPatience);
  Surrender();
  driver().Until("BattleEndUI", Driver::kPatience);
  driver().Absent("battleNotKeptPanel", Driver::kPatience);
  keeper->SayNotKept("/games/quorvex/server");
  driver().Wait(1);
  EXPECT_TRUE(driver().FindAll("battleNotKeptPanel").empty());
  EXPECT_TRUE(driver().FindAll("InfoPopup").empty());
  keeper->Disconnect();
}

TEST_F(NetworkFlowsTest, FriendsMeetInARoomThatEitherOfThemNames) {
  BootPastTheFirstBattle();
  const int battleId = LibraryOf(contexts()).pvp->battleId;
  const auto player = [] { return ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP); };
  for (const bool clientHosts : {true, false}) {
    SCOPED_TRACE(clientHosts ? "the client hosts" : "the friend hosts");
    const RoomsLogin friendLogin = SignInAnother("friend");
    Rival friend_(driver().clock(), friendLogin, LibraryOf(contexts()));
    const auto stepping = [&](const std::function<bool()>& done) { return Polling(friend_, done); };
    Await(stepping([&] { return friend_.inLobby; }));
    const std::string code = clientHosts ? "pvp1234567" : "pvp7654321";
    if (clientHosts) {
      network().CreateBattle(
          {.roomName = code, .battleId = battleId, .player = player(), .friend_ = true});
      Await(stepping([] { return contexts().network.roomState().value == RoomState::CREATED; }));
      friend_.rooms.JoinRoom(code + "_" + network().Version());
    } else {
      friend_.Host(code + "_" + network().Version(), battleId);
      Await(stepping([&] { return friend_.isSetUp; }));
      network().JoinBattle(
          {.roomName = code, .battleId = battleId, .player = player(), .failAction = [] {
             ADD_FAILURE() << "the join failed";
           }});
    }
    Await(stepping([] { return state() == GameState::BATTLE; }));
    ASSERT_TRUE(friend_.start);
    EXPECT_EQ(friend_.start->creator, clientHosts ? RestOf(contexts()).UserId : friendLogin.userId);
    EXPECT_FALSE(Present(contexts().profile.pvpLastOpponents().value).Contains(friendLogin.userId));

    Surrender();
    Await(stepping([] { return state() == GameState::LOOSE; }));
    EXPECT_TRUE(friend_.hasEnded);
    LeaveResult();
  }
}

// A friend's room that the game left before anybody came: a friend who joined it meanwhile begins
// the battle on the game's return.
TEST_F(NetworkFlowsTest, AFriendsRoomLeftWhileTheFriendCameBeginsTheBattleOnReturn) {
  BootPastTheFirstBattle();
  const int battleId = LibraryOf(contexts()).pvp->battleId;
  const RoomsLogin friendLogin = SignInAnother("friend");
  Rival friend_(driver().clock(), friendLogin, LibraryOf(contexts()));
  const auto stepping = [&](const std::function<bool()>& done) { return Polling(friend_, done); };
  Await(stepping([&] { return friend_.inLobby; }));
  const std::string code = "pvp7654321";
  network().CreateBattle({.roomName = code,
                          .battleId = battleId,
                          .player = ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP),
                          .friend_ = true});
  Await(stepping([] { return contexts().network.roomState().value == RoomState::CREATED; }));
  ASSERT_EQ(Service<Settings>().GetInt("pause_searching"), 1);
  game().app().SetPaused(true);
  driver().Wait(1);
  friend_.rooms.JoinRoom(code + "_" + network().Version());
  for (int frame = 0; frame < 60; ++frame) {
    friend_.Poll();
    driver().Wait(0.02f);
  }
  game().app().SetPaused(false);
  Await(stepping([] { return state() == GameState::BATTLE; }));
  Surrender();
  Await(stepping([] { return state() == GameState::LOOSE; }));
  LeaveResult();
}

// A friend's room asked for while the server stood still, as one stopped for ten seconds: the game
// takes the silent connection as lost and connects anew, and the server reads the create of the
// connection that the game has dropped only as it goes on. The room is made under the code that
// the player still sees, and the friend who types it joins.
TEST_F(NetworkFlowsTest, AFriendsRoomAskedForWhileTheServerStoodStillIsMadeUnderItsCode) {
  BeforeStart([this](Game& game) {
    keeper = std::make_unique<SnapshotKeeper>(game.app().stage().Get<Clock>(),
                                              /*throughProxy=*/true);
    game.app().stage().Provide<RoomsService>(*keeper);
  });
  BootPastTheFirstBattle();
  driver().Tap("chooseBattleButton");
  driver().Tap("ChooseBattlePopup/friendsButton");
  keeper->StandStill(true);
  driver().Wait(2.5f);
  driver().Tap("FriendsPopup/createRoomButton");
  driver().Until("FriendRoomPopup/codeText", Driver::kPatience);
  const std::string room = Service<Settings>().GetString("room");
  driver().Wait(7.5f);
  EXPECT_FALSE(contexts().network.connected().value);
  keeper->StandStill(false);

  const RoomsLogin friendLogin = SignInAnother("friend");
  Rival friend_(driver().clock(), friendLogin, LibraryOf(contexts()));
  const auto stepping = [&](const std::function<bool()>& done) { return Polling(friend_, done); };
  Await(stepping([&] { return friend_.inLobby && rooms().isInRoom(); }));
  driver().Wait(2);
  EXPECT_EQ(rooms().roomName(), room);
  EXPECT_EQ(contexts().network.roomState().value, RoomState::CREATED);
  EXPECT_FALSE(driver().FindAll("FriendRoomPopup/codeText").empty());
  friend_.rooms.JoinRoom(room);
  Await(stepping([] { return state() == GameState::BATTLE; }));
  Surrender();
  Await(stepping([] { return state() == GameState::LOOSE; }));
  LeaveResult();
}

// A friend's room that a game killed before anybody came is found again at the next start, on a
// server that outlived the game, and given up after a while: the player has no code on the screen
// to wait with.
TEST_F(NetworkFlowsTest, AFriendsRoomLeftByAGameKilledBeforeAnybodyCameIsGivenUpAtTheNextStart) {
  BootPastTheFirstBattle();
  network().CreateBattle({.roomName = "pvp1234567",
                          .battleId = LibraryOf(contexts()).pvp->battleId,
                          .player = ProfileExtension::GetPlayerInfo(contexts(), BattleType::PVP),
                          .friend_ = true});
  AwaitState(GameState::NONE);
  Await([] { return contexts().network.roomState().value == RoomState::CREATED; });
  ASSERT_EQ(Service<Settings>().GetInt("pause_searching"), 1);

  playsBattles = false;
  closedRooms.keepsRooms = true;
  Boot();
  AwaitEvent("Battle restore");
  Await([&] { return closedRooms.isInRoom(); });
  driver().Wait(5);
  EXPECT_EQ(closedRooms.leaves, 0);
  driver().Wait(7);
  EXPECT_EQ(closedRooms.leaves, 1);
  EXPECT_EQ(contexts().network.roomState().value, RoomState::NONE);
  EXPECT_EQ(global().waiting().value, WaitingSource::NONE);
  EXPECT_EQ(Service<Settings>().GetString("room"), "");
}

}  // namespace
}  // namespace qx
