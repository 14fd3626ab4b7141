/*
 * Takes the client from boot to the request for its first scene. The global context first gets
 * neutral values for its components; then one long routine awaits its groups of steps strictly in
 * turn, showing progress before each part. Later groups build on earlier ones: the download dialog
 * needs the texts, and the choice of the first scene reads the profile that the sign-in loads. The
 * steps share references to the boot controller, its contexts and the REST controller, so these
 * must outlive the routine.
 */
#include "core/start_up.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "core/retry_prompt.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/config/game_config.h"
#include "data/meta/lib_servers.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"
#include "meta/shop/iap_manager.h"
#include "platform/analytics_manager.h"
#include "platform/asset_manager.h"
#include "platform/notification_manager.h"
#include "platform/publisher/pvantor_behavior.h"
#include "profile/profile_extension.h"
#include "server/rest_controller.h"
#include "server/tcp_controller.h"
#include "social/clans/chat_controller.h"

namespace qx::StartUp {
namespace {

constexpr char kInstalledSetting[] = "first";

// Where the loading bar stands at each step of the start.
namespace Progress {
// The values grow in the order in which Run reaches the steps, so the bar does not fall back
// between them. A new step needs a value between those of its neighbours.
constexpr float kAtPlayServices = 0.01f;
constexpr float kAtServerSettings = 0.03f;
constexpr float kAtVersionCheck = 0.04f;
constexpr float kAtSdk = 0.10f;
constexpr float kAtNotifications = 0.13f;
constexpr float kAtAnalytics = 0.15f;
constexpr float kAtNetworkServices = 0.17f;
constexpr float kAtFirstAnalytic = 0.19f;
constexpr float kAtBundleInit = 0.20f;
constexpr float kAtLocalization = 0.21f;
constexpr float kAtBundles = 0.22f;
constexpr float kAtPopups = 0.24f;
constexpr float kAtTechWorkCheck = 0.26f;
constexpr float kAtConfigs = 0.30f;
constexpr float kAtAuthorization = 0.35f;
constexpr float kAtTcp = 0.37f;
constexpr float kAtSave = 0.40f;
constexpr float kAtSessionCheck = 0.50f;
constexpr float kAtInbox = 0.53f;
constexpr float kAtFriends = 0.56f;
constexpr float kAtFriendInvites = 0.57f;
constexpr float kAtClan = 0.58f;
constexpr float kAtClanWar = 0.59f;
constexpr float kAtPurchases = 0.63f;
constexpr float kAtRooms = 0.64f;
constexpr float kAtChat = 0.65f;
constexpr float kAtStartGame = 0.90f;
}  // namespace Progress

class Steps {
 public:
  // The boot controller must already have its REST controller, because it is dereferenced here,
  // before the first step.
  explicit Steps(BootstrapController& boot)
      : _boot(boot),
        _contexts(boot.contexts()),
        _global(_contexts.global),
        _rest(*boot.restController) {}

  Routine Run() {
    Show(Progress::kAtPlayServices, "str_loading_init_play_services");
    // Without Play Services the start ends here: the popup's button quits the app, and none of the
    // later steps runs.
    if (!AnalyticsManager::IsPlayServicesAvailable()) {
      _boot.ui->info->Init([] { Service<App>().Quit(); }, "str_no_google_play_services_header",
                           "str_no_google_play_services_body", "str_yes");
      co_return;
    }
    co_await FindServer();
    co_await StartServices();
    co_await LoadContent();
    co_await LoadGameData();
    co_await SignIn();
    co_await FetchPlayerData();
    co_await ConnectServices();
    Begin("Start game", Progress::kAtStartGame, "str_loading_start_game");
    StartGame();
  }

 private:
  void Show(float progress, const char* text) { _global.ReplaceLoadingProgress(progress, text); }

  // For stages that are also reported to analytics. The steps up to the initialisation of
  // analytics use Show alone.
  void Begin(const std::string& stage, float progress, const char* text) {
    AnalyticsManager::LogEvent("[Loading] " + stage);
    Show(progress, text);
  }

  Routine FindServer() {
    Show(Progress::kAtServerSettings, "str_loading_init_server_settings");
    _rest.Init(_contexts);
    co_await _rest.InitServerConfig();
    Show(Progress::kAtVersionCheck, "str_loading_check_settings");
    // The two halves of this check are split: the update half runs before any content is fetched,
    // while the tech-work half waits for LoadGameData, when texts and popups are loaded.
    co_await _rest.CheckSettings(/*update=*/true, /*techWork=*/false);
  }

  Routine StartServices() {
    Show(Progress::kAtSdk, "str_loading_init_sdk");
    co_await StartPublisherSdk();
    Show(Progress::kAtNotifications, "str_loading_init_notifications");
    NotificationManager::Instance().Init();
    Show(Progress::kAtAnalytics, "str_loading_init_analytics");
    co_await AnalyticsManager::Instance().Init(_contexts);
    Show(Progress::kAtNetworkServices, "str_loading_init_network_services");
    // Here the controllers are only initialised. Their connections wait for ConnectServices, after
    // the sign-in.
    _boot.networkController->Init(_contexts);
    _boot.chatController->Init(_contexts);
    Show(Progress::kAtFirstAnalytic, "str_loading_first_analytic");
    ReportStart();
  }

  static Routine StartPublisherSdk() {
    PVantorBehavior& sdk = PVantorBehavior::Instance();
    co_await sdk.Initialize();
    // Success is read from the SDK's own state after each attempt, so the start goes on only once
    // it is initialised, however many retries that takes.
    while (!sdk.isInitialized()) {
      co_await AwaitRetry("str_start_error_header", "str_sdk_error_body");
      co_await sdk.Initialize();
    }
  }

  static void ReportStart() {
    // The setting reads 0 until the first start stores 1, so Install is logged once per stored
    // settings. It is saved before the event goes out, so an interruption between the two cannot
    // report the same install twice.
    if (Settings& settings = Service<Settings>(); settings.GetInt(kInstalledSetting) == 0) {
      settings.SetInt(kInstalledSetting, 1);
      settings.Save();
      AnalyticsManager::LogEvent("Install");
    }
    AnalyticsManager::LogEvent("Start app");
  }

  Routine LoadContent() {
    Begin("Init bundles", Progress::kAtBundleInit, "str_loading_update_bundles");
    co_await _boot.assetManager().Initialize();
    Begin("Load localization", Progress::kAtLocalization, "str_loading_update_bundles");
    // The texts come before the bundles because the download dialog localizes its description.
    co_await InitLocalization(_global, _boot.assetManager());
    Begin("Load bundles", Progress::kAtBundles, "str_loading_update_bundles");
    co_await LoadBundles(_boot);
    Begin("Init UI", Progress::kAtPopups, "str_loading_init_main_menu");
    co_await _boot.ui->InitPopups();
  }

  Routine LoadGameData() {
    Show(Progress::kAtTechWorkCheck, "str_loading_check_settings");
    co_await _rest.CheckSettings(/*update=*/false, /*techWork=*/true);
    Begin("Init configs", Progress::kAtConfigs, "str_loading_init_game_configs");
    co_await _rest.InitConfigs();
  }

  Routine SignIn() {
    Begin("PVantor Auth", Progress::kAtAuthorization, "str_loading_sdk_authorization");
    co_await _rest.PVantorAuth();
    Begin("TCP Init", Progress::kAtTcp, "str_loading_init_tcp");
    // The address comes from `_rest.Server`, which must be filled by this point.
    _boot.tcpController->Init(_contexts, _rest.Server->tcpHost, _rest.Server->tcpPort);
    Begin("Load save", Progress::kAtSave, "str_loading_player_save_data");
    // The offer comes before the profile is loaded, so that a reset is already done when
    // LoadProfile reads the save. Without cheats the start does not stop here.
    if (_global.cheats().value) {
      co_await OfferReset();
    }
    co_await LoadProfile();
    AnalyticsManager::LogEvent("Login",
                               {{"Nickname", _rest.Name}, {"Account ID", _rest.AccountId}});
  }

  Routine OfferReset() {
    // The flag is shared with the popup's callbacks, which run after this routine has been
    // suspended. `goOn` is also passed as both callbacks of ResetProgress, so whichever of them is
    // called, the start goes on.
    const auto answered = MakeRef<bool>(false);
    const Action goOn = [answered] { *answered = true; };
    const Action reset = [&rest = _rest, goOn] { rest.ResetProgress(goOn, goOn); };
    _boot.ui->dialog->Init(goOn, reset, goOn, "Reset progress?", "Reset progress?", "str_no",
                           "str_yes", true);
    co_await Until([answered] { return *answered; });
  }

  // A negative code means that the client is too old: the update popup is up, and this waits on.
  Routine LoadProfile() {
    const auto loaded = MakeRef<bool>(false);
    ProfileExtension::Load(_contexts, [loaded](int code) {
      *loaded = code >= 0;
      // This only adds an event for a new save. Whether the start goes on depends on the sign of
      // the code alone: 0 ends the wait below, -1 does not.
      if (code == ProfileExtension::kNewSave) {
        AnalyticsManager::LogEvent("New user save");
      }
    });
    co_await Until([loaded] { return *loaded; });
  }

  // The requests run one after another, so their waiting times add up. No result is looked at
  // here, which leaves failures to the called methods.
  Routine FetchPlayerData() {
    Begin("Check values", Progress::kAtSessionCheck, "str_loading_session_validation");
    co_await _rest.CheckValues();
    Begin("Inbox Get", Progress::kAtInbox, "str_loading_mail_box");
    co_await _rest.InboxGetAsync();
    Begin("Friends get friends", Progress::kAtFriends, "str_loading_friends_data");
    co_await _rest.FriendsGetFriendsAsync();
    Begin("Friends get invites", Progress::kAtFriendInvites, "str_loading_friends_invites");
    co_await _rest.FriendsGetInvitesAsync();
    Begin("Clan GetMyClan", Progress::kAtClan, "str_loading_init_clan");
    co_await _rest.ClanGetMyClanFullInfoAsync(/*clanWar=*/false);
    Begin("Clan GetWar", Progress::kAtClanWar, "str_loading_init_clan_war");
    co_await _rest.ClanWarGetInfoAsync();
  }

  Routine ConnectServices() {
    Begin("IAP Init", Progress::kAtPurchases, "str_loading_init_iaps");
    IAPManager::Instance().Init(_contexts);
    Begin("Photon connect", Progress::kAtRooms, "str_loading_init_photon");
    _boot.networkController->MarkConnectable();
    // The start waits for this call to end, but the empty callback means that nothing further is
    // done here when it reports back.
    co_await _boot.networkController->Connect([] {});
    Begin("Chat connect", Progress::kAtChat, "str_loading_connect_chat");
    // The chat routine is started on the boot controller and not awaited, so a slow chat
    // connection does not delay the first scene.
    _boot.StartRoutine(_boot.chatController->Connect());
  }

  void StartGame() {
    // With `pvpBattleNum` at 0 the player goes straight into the lesson; with 1 or more the main
    // menu is requested. That request is only an entity for SceneSystem, so this method returns
    // before the scene is up.
    if (_contexts.profile.tutorial().pvpBattleNum != 0) {
      AnalyticsManager::LogEvent("[Loading] Load MainMenu");
      GlobalExtension::LoadScene(_global, SceneState::MAIN_MENU);
      return;
    }
    AnalyticsManager::LogEvent("[Loading] Start First tutorial battle");
    _boot.networkController->StartLesson();
  }

  BootstrapController& _boot;
  Contexts& _contexts;
  GlobalContext& _global;
  RestController& _rest;
};

}  // namespace

// Must run before the systems do: SceneSystem, for one, reads `loading()` without asking whether
// the component exists.
void InitGlobalState(GlobalContext& global) {
  const GameConfig& config = Service<GameConfig>();
  global.ReplaceRandom(Random(Service<Clock>().Now().millisecond()));
  global.ReplaceGameState(GameState::NONE);
  global.ReplaceSceneState(SceneState::NONE);
  // NONE lets SceneSystem raise the loading screen on its first pass, since having no scenes
  // counts as busy.
  global.ReplaceLoading(LoadingState::NONE);
  global.ReplaceWaiting(WaitingSource::NONE);
  global.ReplaceBadgeRefresh(BadgeRefreshType::NONE);
  global.ReplaceFriendBattleState(FriendBattleState::NONE);
  global.ReplaceCheats(config.cheats);
  global.ReplaceFps(config.fps);
  global.ReplaceTestTowers(false);
  global.ReplaceTestDefenders(false);
  global.ReplaceAutoBattle(false);
  global.ReplaceTierView(0);
  global.ReplaceLoadingProgress(0, "");
  global.ReplaceParticleAttractors({}, {}, {}, {}, {}, {}, {}, {});
  global.ReplaceMainMenuTab(MainMenuTab::None);
  global.ReplaceSaveEnabled(0);
  global.ReplacePlayerName("");
  global.ReplaceMoveToShop(false, false, false, false);
  global.ReplaceMoveToClan(false, false);
  global.ReplaceEventSystemBlocker(BlockerSource::NONE);
  global.ReplaceInbox(List<Ref<InboxItem>>::Empty());
  global.ReplaceRatingsRefresh(0);
}

Routine Init(BootstrapController& boot) {
  // `steps` lives in this coroutine's frame and so stays valid across all the awaits in Run.
  // Returning `steps.Run()` directly would leave that routine with a destroyed object.
  Steps steps(boot);
  co_await steps.Run();
}

}  // namespace qx::StartUp
