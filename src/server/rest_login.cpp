// Signing in, and switching to another account.
#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/config/game_config.h"
#include "data/rest/account.h"
#include "data/rest/clan_role.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/base/log.h"
#include "engine/scene/stage.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "platform/ads_manager.h"
#include "platform/analytics_manager.h"
#include "platform/notification_manager.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_extension.h"
#include "server/rest_post.h"
#include "server/tcp_controller.h"
#include "ui/menu/tutorial_system.h"

namespace qx {
namespace {

// Signs the player in and moves the running game over to another account. Both ways in,
// PVantorAuth with an access token and AuthAsUser with a user id, end in TakeLogin, which stores
// the login in the controller and passes it on to analytics, ads and notifications. Relogin runs
// SwitchAccount, which wipes the old account's data, signs in again and reloads the profile before
// the main menu returns. Routines await SDK and server callbacks through Latch and Reply, whose
// copies share one state.
constexpr char kPlatform[] = "Android";
// A desktop has no signed-in user of the device's game services to name the player after.
String GetLocalName() {
  return "player";
}
constexpr char kDeveloperName[] = "EditorPlayer";

// Whole hours only: an offset of +5:30 cannot be told apart from +5.
int DeviceOffset() {
  return Service<Clock>().StandardUtcOffset().hours();
}

void OfferAnotherSignIn(Action retry) {
  DialogPopup& dialog = *SharedUI().dialog;
  // The sign-in goes on only when retry is called, so the dialog must not go away without an
  // answer.
  dialog.Init([] { Service<App>().Quit(); }, retry, {}, "str_auth_fail_header",
              "str_auth_fail_body", "str_no", "str_yes", /*isClose=*/false);
  dialog.RequireAnswer();
}

void IntroduceToServices(const RestController& rest) {
  AnalyticsManager::SetUserId(rest.UserId);
  AdsManager::Instance().SetUserId(rest.UserId);
  NotificationManager& notifications = NotificationManager::Instance();
  notifications.SetUserId(rest.UserId);
  AnalyticsManager::SetUserProperty("Name", rest.Name);
  AnalyticsManager::SetUserProperty("Mobile ID", rest.AccountId);
  notifications.SetTag("offset", std::to_string(rest.Offset));
  notifications.SetTag("name", rest.Name);
  notifications.SetTag("env", Text::ToLower(EnumName(rest.Env())));
  AnalyticsManager::LogEvent("Authorization",
                             {{"Nickname", rest.Name}, {"Account ID", rest.AccountId}});
}

Routine UnloadMainMenu(GlobalContext& global) {
  GlobalExtension::UnloadScene(global, SceneState::MAIN_MENU);
  co_await Until([&global] { return global.GetGroup(GlobalMatcher::Scene).count() == 0; });
}

void ForgetProfile(ProfileContext& profile) {
  // This comes first, since it would also destroy the entities that hold the values set below.
  profile.DestroyAllEntities();
  profile.ReplaceClanCurrent(nullptr, ClanRoleType::NONE, Service<Clock>().Now());
  profile.ReplaceClanCurrentInfo(nullptr);
  profile.ReplaceClanWarInfo(nullptr);
  TutorialSystem::ResetTutorial();
}

// Never ends after a load that failed: a popup has taken over then.
Routine LoadProfile(Contexts& contexts) {
  const Latch loaded;
  ProfileExtension::Load(contexts, [loaded](int code) {
    // A negative code leaves the latch shut; 0 counts as loaded.
    if (code >= 0) {
      loaded();
    }
  });
  co_await loaded;
}

}  // namespace

// A result with neither success nor an error message is ignored. PVantorAuth waits until a success
// sets the flag, so a failure alone keeps it waiting.
void RestController::SdkInitializeHandler(const InitResult& result) {
  if (result.is_initialized || !result.error_message.isNull()) {
    _pvantorInited = result.is_initialized;
  }
}

void RestController::AuthorizeResultHandler(const AuthorizeResult& result) {
  InvokeOnce(_authorizeAction, result);
}

Routine RestController::PVantorAuth(bool relog, String id) {
  co_await Until([this] { return _pvantorInited; });
  co_await PVantorAuthInternal(relog, id);
}

Routine RestController::PVantorAuth(Action action, String id) {
  co_await PVantorAuth(/*relog=*/false, id);
  Invoke(action);
}

Routine RestController::PVantorAuthInternal(bool relog, String id) {
  if (id.isNull()) {
    co_await AskSdkForToken(relog, id);
  }
  const Reply<PVantorAuthRes> reply;
  PostData<endpoint::PVantorAuth>({.accessToken = id,
                                   .version = AppVersion(),
                                   .offset = DeviceOffset(),
                                   .platform = kPlatform,
                                   .name = GetLocalName()},
                                  reply);
  co_await reply;
  const PVantorAuthRes& login = *reply.get();
  // Set before TakeLogin, which shows the AccountId and sends it to analytics.
  AccountId = login.accountId;
  TakeLogin({login.userId, login.session, login.name, login.offset});
}

// The token refers to the id in PVantorAuthInternal's frame, which stays alive while that routine
// awaits this one.
Routine RestController::AskSdkForToken(bool relog, String& token) {
  while (true) {
    const Reply<AuthorizeResult> reply;
    _authorizeAction = [reply](const AuthorizeResult& result) {
      reply(MakeRef<AuthorizeResult>(result));
    };
    relog ? PVantor::GetInstance().ShowProfile() : PVantor::GetInstance().Authorize();
    co_await reply;

    const AuthorizeResult& result = *reply.get();
    if (!result.error_message.isNull()) {
      Log::Warning("The sign-in failed: {}", std::string_view(result.error_message));
    } else if (!result.access_token_id.isNull()) {
      IsGuest = result.is_guest;
      token = result.access_token_id;
      co_return;
    }
    // A Latch never shuts again, so each round needs a new one; a reused one would let the loop
    // run on without waiting for the player.
    const Latch retry;
    OfferAnotherSignIn(retry);
    co_await retry;
  }
}

Routine RestController::AuthAsUser(String userId) {
  AuthAsUserReq request{.name = kDeveloperName, .offset = DeviceOffset(), .platform = kPlatform};
  // For a UserRequest, Encode puts in the controller's UserId only where this is null, so an id
  // given here is the one sent.
  request.userId = userId;
  const Reply<AuthRes> reply;
  PostData<endpoint::AuthAsUser>(request, reply);
  co_await reply;
  TakeLogin(*reply.get());
}

void RestController::TakeLogin(const AuthRes& login) {
  UserId = login.userId;
  Name = login.name;
  Session = login.session;
  Offset = login.offset;
  _contexts->global.ReplacePlayerName(Name);
  IntroduceToServices(*this);
  // With AccountId "A7" and UserId "42" the text is "AID: A7  UID: 42"; without an AccountId it is
  // "UID: 42".
  const std::string account = AccountId.empty() ? "" : "AID: " + AccountId + "  ";
  SharedUI().loading->SetIdText(account + "UID: " + UserId);
}

// Encode copies UserId into user requests, so clearing it keeps the old id out of later ones;
// DropAll is for those already given to the transport.
void RestController::ResetUser() {
  Session = kNoSession;
  AccountId = "";
  UserId = "";
  _transport->DropAll();
}

Routine RestController::Relogin(String id) {
  // A call made during a switch joins it, and its own id is not used.
  if (!_relogin.isRunning()) {
    _relogin = StartRoutine(SwitchAccount(id));
  }
  co_await _relogin;
}

Routine RestController::SwitchAccount(String id) {
  GlobalContext& global = _contexts->global;
  // A battle is played to its end first.
  co_await Until([&global] {
    const SceneState scene = global.sceneState().value;
    return scene != SceneState::BATTLE && scene != SceneState::LOADING;
  });
  NotificationManager::Instance().RemoveUserId();
  ForceDisconnect();
  co_await UnloadMainMenu(global);

  // The old user's ids and data go before the new sign-in, because TakeLogin and LoadProfile then
  // fill in the same places for the new one.
  ResetUser();
  ForgetProfile(_contexts->profile);
  co_await PVantorAuth(/*relog=*/true, id);
  co_await LoadProfile(*_contexts);
  co_await _contexts->network.networkController().value->ForceConnectWait();
  co_await CheckValues();
  co_await FetchSocialData();

  GlobalExtension::LoadScene(global, SceneState::MAIN_MENU);
  _contexts->network.tcpController().value->ForceConnect();
}

Routine RestController::FetchSocialData() {
  // All four start at once, so fetches of 1, 2, 3 and 4 seconds take about 4 seconds rather than
  // 10. The clan war's info is asked for only after the clan's own has ended.
  const RoutineHandle fetches[] = {
      StartRoutine(InboxGetAsync()),
      StartRoutine(FriendsGetFriendsAsync()),
      StartRoutine(FriendsGetInvitesAsync()),
      StartRoutine(ClanGetMyClanFullInfoAsync(/*clanWar=*/false)),
  };
  for (const RoutineHandle& fetch : fetches) {
    co_await fetch;
  }
  co_await ClanWarGetInfoAsync();
}

}  // namespace qx
