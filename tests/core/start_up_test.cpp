#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/scripted_catalogue.h"
#include "data/meta/lib_localization.h"
#include "engine/storage/settings.h"
#include "platform/local/local_platform.h"
#include "support/expect_error.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr std::int64_t kMegabyte = 1 << 20;
constexpr int kGerman = 15;

class StartUpTest : public CatalogueTest {
 protected:
  // Drops the other analytics events, so that the steps can be compared as one exact list.
  std::vector<std::string> StepEvents() const {
    std::vector<std::string> events = Events();
    std::erase_if(events, [](const std::string& name) {
      return !name.starts_with("[Loading] ") && name != "Install" && name != "Start app" &&
             name != "Login" && name != "New user save";
    });
    return events;
  }

  // The script is filled before the start, which asks it for the missing bytes on the way to the
  // question: 50 * 2^20 bytes read as 50 MB.
  void StartAtTheDownloadQuestion() {
    script.updates = {"season"};
    script.missingBytes = 50 * kMegabyte;
    Start();
    driver().Until("DialogPopup", 30);
    driver().Expect("DialogPopup", "*download 50 MB*");
  }

  // Forgets the earlier download first, or the wait would end at once on the old one. Afterwards
  // `script.download` is the running download, for the test to change.
  void Accept() {
    script.download = nullptr;
    driver().Tap("DialogPopup/acceptButton");
    Await([&] { return static_cast<bool>(script.download); });
  }

  // Ends the running download with a failure and taps retry, so `Accept` must come before it. The
  // missing bytes are set before the tap because the retry measures again.
  void FailDownload(std::int64_t stillMissing) {
    *script.download = {.isDone = true, .failure = "disk on fire"};
    script.missingBytes = stillMissing;
    driver().Expect("networkError", "The server cannot be reached*");
    driver().Tap("networkError/actionButton");
  }
};

TEST_F(StartUpTest, ANewPlayerPassesEveryStepInOrder) {
  Start();
  std::vector<std::pair<float, std::string>> shown;
  // Looks at the bar at each step and notes it only when the value has changed. The wait ends at
  // 0.9, where the game is started.
  Await([&] {
    const auto& [value, text] = global().loadingProgress();
    if (shown.empty() || shown.back().first != value) {
      shown.emplace_back(value, text);
    }
    EXPECT_FALSE(driver().FindAll("LoadingUI").empty());
    return value >= 0.9f;
  });

  EXPECT_THAT(
      StepEvents(),
      ElementsAre("Install", "Start app", "[Loading] Init bundles", "[Loading] Load localization",
                  "[Loading] Load bundles", "[Loading] Load bundles sounds", "[Loading] Init UI",
                  "[Loading] Init configs", "[Loading] PVantor Auth", "[Loading] TCP Init",
                  "[Loading] Load save", "New user save", "Login", "[Loading] Check values",
                  "[Loading] Inbox Get", "[Loading] Friends get friends",
                  "[Loading] Friends get invites", "[Loading] Clan GetMyClan",
                  "[Loading] Clan GetWar", "[Loading] IAP Init", "[Loading] Photon connect",
                  "[Loading] Chat connect", "[Loading] Start game",
                  "[Loading] Start First tutorial battle"));

  // The bar never goes back, and stands at each step that has to wait.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  const std::pair<float, std::string> waits[] = {
      {0.10f, "str_loading_init_sdk"},           {0.21f, "str_loading_update_bundles"},
      {0.22f, "str_loading_update_bundles"},     {0.26f, "str_loading_check_settings"},
      {0.30f, "str_loading_init_game_configs"},  {0.35f, "str_loading_sdk_authorization"},
      {0.50f, "str_loading_session_validation"}, {0.53f, "str_loading_mail_box"},
      {0.56f, "str_loading_friends_data"},       {0.57f, "str_loading_friends_invites"},
      {0.90f, "str_loading_start_game"}};
  EXPECT_THAT(shown, testing::IsSupersetOf(waits));
}

// A new player cannot do without the lesson: a room that cannot be made for it is told, and asked
// for again once the player has read why, instead of leaving the loading screen standing.
TEST_F(StartUpTest, ALessonWhoseRoomCannotBeMadeIsAskedForAgainOnceTold) {
  // With a refusal set, the search finds no match and the room then made is refused as well, so
  // `creates` counts the tries.
  closedRooms.createRefusal = RoomRefusal::NAME_TAKEN;
  Boot();
  driver().Expect("InfoPopup/headerText", "No battle room");
  const int creates = closedRooms.creates;
  EXPECT_GT(creates, 0);
  // While the popup stands nothing is tried. The tap starts a second round with as many tries as
  // the first: 3 would become 6.
  driver().Wait(2);
  EXPECT_EQ(closedRooms.creates, creates);
  driver().Tap("InfoPopup/actionButton");
  Await([&] { return closedRooms.creates > creates; });
  driver().Expect("InfoPopup/headerText", "No battle room");
  EXPECT_EQ(closedRooms.creates, 2 * creates);
}

TEST_F(StartUpTest, ALaterStartIsNoInstallAndAVeteranGetsTheMenu) {
  Boot();
  Start();
  AwaitEvent("[Loading] Inbox Get");
  // Set once the save has been loaded and before the start picks between the lesson and the menu;
  // one battle fought is enough for the menu.
  contexts().profile.tutorial().pvpBattleNum = 1;
  AwaitEvent("[Loading] Load MainMenu");

  EXPECT_THAT(Events(), Contains("Start app"));
  EXPECT_THAT(Events(), Not(Contains("Install")));
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  driver().Absent("LoadingUI", 5);
}

// Destroying the start's nodes must take their listeners off the global entities, which live on.
// Two are asserted to be there first, so that their absence afterwards means something.
TEST_F(StartUpTest, TheStartsListenersLeaveWithItsScene) {
  Boot();
  Start();
  AwaitEvent("[Loading] Inbox Get");
  contexts().profile.tutorial().pvpBattleNum = 1;
  Await([] { return global().sceneState().value == SceneState::MAIN_MENU; });
  ASSERT_TRUE(global().loadingEntity()->hasLoadingListener());
  ASSERT_TRUE(global().eventSystemBlockerEntity()->hasEventSystemBlockerListener());
  BootstrapUI::Instance().node().Destroy();
  BootstrapController::Instance().node().Destroy();
  driver().Step();
  EXPECT_FALSE(global().loadingEntity()->hasLoadingListener());
  EXPECT_FALSE(global().waitingEntity()->hasWaitingListener());
  EXPECT_FALSE(global().eventSystemBlockerEntity()->hasEventSystemBlockerListener());
}

TEST_F(StartUpTest, WithCheatsTheProfileWaitsForTheResetQuestion) {
  options.cheats = true;
  Start();
  AwaitEvent("[Loading] Load save");
  driver().Wait(3);
  EXPECT_THAT(Events(), Not(Contains("Login")));
  driver().Tap("DialogPopup/acceptButton");
  AwaitEvent("[Loading] Start game");
}

TEST_F(StartUpTest, AnAcceptedDownloadFetchesEveryKeyAndShowsItsProgress) {
  StartAtTheDownloadQuestion();
  Accept();
  EXPECT_THAT(script.downloadedKeys, ElementsAre("season", "default"));
  // 3 * 2^20 / 2 is 1572864 bytes, shown as 1.50.
  script.download->downloadedBytes = 3 * kMegabyte / 2;
  driver().Expect("DownloadingUI", "*1.50 / 50.00 MB");
  EXPECT_TRUE(driver().FindAll("LoadingUI/progressObject").empty());
  EXPECT_THAT(Events(), Not(Contains("[Loading] Load bundles sounds")));

  script.download->isDone = true;
  AwaitEvent("[Loading] Init UI");
  driver().Until("LoadingUI/progressObject", 0);
  driver().Absent("DownloadingUI", 5);
}

TEST_F(StartUpTest, ADeclinedDownloadQuits) {
  StartAtTheDownloadQuestion();
  driver().Tap("DialogPopup/cancelButton");
  Await([&] { return game().app().quitting(); });
  driver().Wait(1);
  // Only a call to Download sets this, so its being empty shows that nothing was fetched.
  EXPECT_FALSE(script.download);
  EXPECT_THAT(Events(), Not(Contains("[Loading] Init UI")));
}

// The sizes go 50, 20, 0: each failure is followed by a new measurement, 20 MB brings the question
// again and 0 skips it. After two downloads the start still goes on just once.
TEST_F(StartUpTest, ARetryAsksForWhatIsStillMissingAndForNothingWhenAllIsThere) {
  StartAtTheDownloadQuestion();
  Accept();
  FailDownload(20 * kMegabyte);
  driver().Expect("DialogPopup", "*download 20 MB*");
  Accept();
  FailDownload(0);
  AwaitEvent("[Loading] Init UI");
  driver().Absent("DownloadingUI", 5);
  EXPECT_THAT(Events(), Contains("[Loading] Init UI").Times(1));
}

TEST_F(StartUpTest, ALanguageOfTheDownloadedListSurvivesTheStartUnlessItIsHidden) {
  // One start with the given list. English stands until the list has been read, whatever is
  // stored; by "Load bundles" the choice is made and stored again.
  const auto startWith = [&](const char* list) {
    script.replaced["Localization/languages"] = list;
    Start();
    EXPECT_EQ(global().language().value, kEnglishLanguage);
    AwaitEvent("[Loading] Load bundles");
    EXPECT_EQ(Service<Settings>().GetInt("lang"), global().language().value);
    return global().language().value;
  };
  // Written to the file before the first start, as an earlier choice would be. The second start
  // finds 15 hidden and falls back to English.
  Settings(options.dataDir + "/settings.json").SetInt("lang", kGerman);
  script.replaced["Localization/German"] = R"({"strs": [{"hash": 7, "str": "Sieben"}]})";

  EXPECT_EQ(startWith(R"({"languages": [{"language": 10}, {"language": 15}]})"), kGerman);
  EXPECT_EQ(global().localization().current->GetString(7), "Sieben");
  EXPECT_EQ(startWith(R"({"languages": [{"language": 10}, {"language": 15, "hide": true}]})"),
            kEnglishLanguage);
}

TEST_F(StartUpTest, TheBuiltInTextsStayWhenTheirLoadFails) {
  // The catalogue leaves a failing text unset, so the client has to keep what it was built with.
  script.failing = {"Localization/languages", "Localization/English"};
  Start();
  AwaitEvent("[Loading] Load bundles");
  EXPECT_FALSE(global().languages().value->languages.empty());
  EXPECT_EQ(global().localization().def->GetString("str_yes"), "Yes");
  EXPECT_EQ(global().localization().current->GetString("str_yes"), "Yes");
}

TEST_F(StartUpTest, AFailedSdkStartOffersARetry) {
  // Fails the first start, and passes everything else on.
  struct Flaky : PublisherBridge {
    void Listen(Listener to) override { real->Listen(listener = to); }
    Json::Value Call(std::string_view method, const Json::Value::Array& arguments) override {
      // `starts` goes up only for "initialize", as the name is compared first. The first such call
      // is answered here with an error and does not reach the real bridge.
      if (method == "initialize" && starts++ == 0) {
        listener("OnInitializeResult", R"({"error_message": "no signal"})");
        return {};
      }
      return real->Call(method, arguments);
    }
    PublisherBridge* real = nullptr;
    Listener listener;
    int starts = 0;
  };
  Flaky& bridge = Replace<PublisherBridge, Flaky>();
  // The real bridge belongs to a game, so it can be taken only once that game has been made.
  BeforeStart([&](Game& game) { bridge.real = &game.platform().publisher; });
  const ExpectError logged("no signal");

  Start();
  driver().Expect("networkError", "The account service did not start*");
  driver().Tap("networkError/actionButton");
  AwaitEvent("Start app");
  EXPECT_EQ(bridge.starts, 2);
}

TEST_F(StartUpTest, WithoutTheStoreServicesItOnlyOffersToQuit) {
  struct Missing : StoreServices {
    bool isAvailable() const override { return false; }
    void RequestReview(std::function<void(Failure)>) override {}
    void UpdateImmediately(std::function<void(UpdateOutcome)>) override {}
    void Share(const std::string&, Action) override {}
  };
  Replace<StoreServices, Missing>();
  Start();
  driver().Wait(2);
  EXPECT_EQ(global().loadingProgress().text, "str_loading_battle_loading");
  EXPECT_FALSE(contexts().network.hasRestController());
  driver().Tap("info/actionButton");
  Await([&] { return game().app().quitting(); });
}

TEST_F(StartUpTest, TheStoredIdsAreOnDiskAtOnceAndTheFrameRateChoiceStartsAt30) {
  StartIdle();
  EXPECT_EQ(BootstrapController::TargetFPS(), 30);
  EXPECT_EQ(BootstrapController::GUID(), "");
  BootstrapController::SetUserId("user-7");
  BootstrapController::SetGUID("guid-9");
  BootstrapController::SetTargetFPS(60);

  // A second reader of the same file while the game still runs: the setters must have written
  // already, without waiting for the game to quit.
  const Settings onDisk(options.dataDir + "/settings.json");
  EXPECT_EQ(onDisk.GetString("tui"), "user-7");
  EXPECT_EQ(onDisk.GetString("guid"), "guid-9");
  Start();
  EXPECT_EQ(BootstrapController::UserId(), "user-7");
  EXPECT_EQ(BootstrapController::GUID(), "guid-9");
  EXPECT_EQ(BootstrapController::TargetFPS(), 60);
}

TEST_F(StartUpTest, ADataFolderTakesOneGameAtATime) {
  // Held to the end of the test, so the start has to fail with an error and not share the folder.
  const FolderLock other(options.dataDir);
  EXPECT_THAT([&] { Start(); }, testing::ThrowsMessage<Error>(testing::HasSubstr("in use")));
}

}  // namespace
}  // namespace qx
