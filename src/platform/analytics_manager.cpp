/*
 * Sends events, user properties and purchases to the statistics service, the publisher and the
 * crash reporter, and follows the links that open the game. OnCreate starts the crash reporter and
 * listens for errors and conversion data; Init then waits for the reporter, starts the statistics
 * and sets _init. Until that is set, LogEvent drops what it is given. User properties do not wait
 * for it, as Init itself sends some before the end.
 */
#include "platform/analytics_manager.h"

#include <atomic>

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/config/game_config.h"
#include "data/save/save_data.h"
#include "debug/fps_manager.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "engine/device/device.h"
#include "engine/math/scalar.h"
#include "engine/scene/dispatcher.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "platform/ab_extension.h"
#include "platform/publisher/pvantor.h"
#include "platform/services.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/friends/friends_extension.h"

namespace qx {
namespace {

constexpr char kLastUserIdSetting[] = "lastUserId";
constexpr char kStatisticsInstance[] = "Quorvex";
constexpr float kHeartbeatSeconds = 60;
// The longest that Init waits for the crash reporter, in seconds of real time.
constexpr double kCrashReporterPatience = 5;

// "Ad place" gives "ad_place".
std::string PublisherName(std::string_view name) {
  return Text::Replace(Text::ToLower(name), " ", "_");
}

int FrameRate() {
  return RoundToInt(FpsManager::Instance().FPS());
}

std::string EnvName() {
  return EnumName(Service<GameConfig>().env);
}

struct LinkParameter {
  std::string kind;
  std::string value;
};

// The first parameter of the address's query; an empty one when there is none.
LinkParameter FirstParameter(const std::string& address) {
  const std::vector<std::string> parts = Text::Split(address, '?');
  if (parts.size() < 2) {
    return {};
  }
  // For `x?friend=42&a=1` this keeps `friend=42`, which gives the kind `friend` and the value
  // `42`. A parameter without a `=`, as in `x?wobbet`, counts as none.
  const auto pieces = Text::Split(parts[1].substr(0, parts[1].find_first_of("&#")), '=');
  return pieces.size() < 2 ? LinkParameter{} : LinkParameter{pieces[0], pieces[1]};
}

// Before the profile is loaded a link waits in the settings.
void FollowFriendLink(Contexts& contexts, const std::string& userId) {
  // The list of link requests is the sign that the profile is loaded.
  if (!contexts.profile.hasFriendsLinkReq()) {
    Service<Settings>().SetString(AnalyticsManager::kFriendLinkSetting, userId);
    return;
  }
  FriendsExtension::AddFriendsLinkRequest(contexts.profile, userId);
  ProfileExtension::Save(contexts);
}

// The link is noted before it is asked for, and forgotten with the answer: a game that stops before
// the answer came asks again at its next load, and the server sends its gift once.
void FollowPromoLink(Contexts& contexts) {
  Settings& settings = Service<Settings>();
  settings.SetInt(AnalyticsManager::kPromoLinkSetting, 1);
  // Before the profile is loaded no request is sent, and the note stays in the settings.
  if (!contexts.profile.hasFriendsLinkReq()) {
    return;
  }
  settings.Save();
  RestOf(contexts).PromoWobbetReward([](const auto&) {
    Service<Settings>().DeleteKey(AnalyticsManager::kPromoLinkSetting);
    Service<Settings>().Save();
  });
}

}  // namespace

// How the start of the crash reporter went. The manager and the start's callback share it, so an
// answer that comes after the manager is gone still has somewhere to write.
struct AnalyticsManager::CrashReporterCheck {
  std::atomic<bool> ended = false;
  std::atomic<bool> passed = false;
};

QX_BEHAVIOUR(AnalyticsManager);

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::OnCreate() {
  SoleInstance::OnCreate();
  // Creates the check that UsableCrashReporter reads through its pointer, so it comes before
  // anything here that could log an event.
  CheckCrashReporter();
  // What is logged while an exception is being handled is that exception's report.
  _logSink = std::make_unique<LogSink>([](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error && std::current_exception()) {
      // The message is copied, since the view may not last until the main thread runs, where the
      // popup is shown.
      Dispatcher::RunOnMainThread(std::bind_front(HandleException, std::string(message)));
    }
  });
  // The data may come before or after Init, and the handler copes with both.
  PVantor::GetInstance().AnalyticsConversionDataEvent.Connect(
      this, &AnalyticsManager::AnalyticsConversionDataHandler);
}

void AnalyticsManager::CheckCrashReporter() {
  _crashReporterCheck = std::make_shared<CrashReporterCheck>();
  stage().Get<CrashReporter>().Start([check = _crashReporterCheck](const Failure& failure) {
    if (failure) {
      Log::Error("The crash reporter could not start: {}", *failure);
    }
    // Set before `ended`, so that whoever sees the start as ended also sees how it went.
    check->passed = !failure;
    check->ended = true;
  });
}

// Null until the reporter has started without a failure, so callers test the result each time. One
// that starts late, after Init has given up waiting, is used from then on.
CrashReporter* AnalyticsManager::UsableCrashReporter() {
  const AnalyticsManager* manager = FindInstance();
  return manager && manager->_crashReporterCheck->passed ? &Service<CrashReporter>() : nullptr;
}

Routine AnalyticsManager::Init(Contexts& contexts) {
  // Set before the links are listened to and before _init, because following a link and building
  // an event's properties both read it.
  _contexts = &contexts;
  const double deadline = stage().realTime() + kCrashReporterPatience;
  // Goes on at the answer, good or bad, or when the time is up, so a silent reporter cannot hold
  // up the game.
  co_await Until([&] { return _crashReporterCheck->ended || stage().realTime() >= deadline; });
  if (IsPlayServicesAvailable()) {
    InitDynamicLink();
  }
  // Comes before the user properties, which go to the same service. The id is the one that
  // SetUserId saved in an earlier run.
  stage().Get<Statistics>().Start(kStatisticsInstance, stage().Get<GameConfig>().analyticsApiKey,
                                  stage().Get<Settings>().GetString(kLastUserIdSetting));
  const DeviceInfo& device = stage().Get<Device>().info;
  SetUserProperty("System memory", std::to_string(device.systemMemoryMegabytes));
  SetUserProperty("Graphics memory", std::to_string(device.graphicsMemoryMegabytes));
  SetUserProperty("Graphics device type", device.graphicsDeviceType);
  SetUserProperty("Env", EnvName());
  StartRoutine(OnlineEvent());
  ReportConversionData();
  // Comes last. Conversion data that arrived before this point was reported by the line above;
  // later data is reported by its handler.
  _init = true;
}

Routine AnalyticsManager::OnlineEvent() {
  for (int minute = 1;; ++minute) {
    co_await Seconds(kHeartbeatSeconds);
    // The heartbeat goes to the publisher and the crash log but not to the statistics. The first
    // one, minute 1, comes after 60 seconds.
    LogEvent("Online", {{"Minute", minute}}, false);
  }
}

AnalyticsManager* AnalyticsManager::Started() {
  AnalyticsManager* manager = FindInstance();
  return manager && manager->_init ? manager : nullptr;
}

// Unlike the overload with properties, this sends the statistics no frame rate.
void AnalyticsManager::LogEvent(std::string_view name) {
  if (const AnalyticsManager* manager = Started()) {
    manager->Announce(name, {});
    Service<Statistics>().LogEvent(name, {});
  }
}

void AnalyticsManager::LogEvent(std::string_view name, EventProperties properties,
                                bool toStatistics) {
  const AnalyticsManager* manager = Started();
  if (!manager) {
    return;
  }
  manager->Announce(name, properties);
  if (toStatistics) {
    // Added after Announce, to this function's own copy. The publisher already gets the rate as
    // `fps`, the very name that "FPS" would turn into.
    properties.Set("FPS", FrameRate());
    Service<Statistics>().LogEvent(name, properties);
  }
}

// To the publisher and the crash log.
void AnalyticsManager::Announce(std::string_view name, const EventProperties& properties) const {
  // Starts from the properties that go with every event; those of this event are added below,
  // without the ones that have no value.
  TextMap texts = PVantorProperties();
  for (const auto& [key, value] : properties) {
    if (value.isPresent()) {
      texts.Set(PublisherName(key), value.ToString());
    }
  }
  PVantor::GetInstance().SendAnalyticsEvent(PublisherName(name), texts);
  if (CrashReporter* reporter = UsableCrashReporter()) {
    reporter->Log(name);
  }
}

// Each part of the profile is tested first, because events can be logged before it is filled. A
// group such as "AB_START_BOARD" is sent as "ab_start_board".
TextMap AnalyticsManager::PVantorProperties() const {
  const ProfileContext& profile = _contexts->profile;
  TextMap texts{{"platform", "Android"}};
  if (profile.hasRank()) {
    texts.Set("rank", std::to_string(profile.rank().value));
  }
  if (profile.hasRankPoints()) {
    texts.Set("rank_points", std::to_string(profile.rankPoints().value));
  }
  if (_contexts->network.hasRestController()) {
    texts.Set("env", EnvName());
  }
  texts.Set("fps", std::to_string(FrameRate()));
  texts.Set("version", std::string(AppVersion()));
  if (profile.hasAbValues()) {
    for (const auto& stored : profile.abValues().values) {
      texts.Set(PublisherName(AbExtension::PropertyName(stored->type)),
                FormatNumber(stored->value));
    }
  }
  return texts;
}

void AnalyticsManager::SetUserProperty(std::string_view key, std::string_view value) {
  Service<Statistics>().SetUserProperty(key, value);
  if (CrashReporter* reporter = UsableCrashReporter()) {
    reporter->SetKey(key, value);
  }
}

void AnalyticsManager::SetUserId(const std::string& userId) {
  Service<Statistics>().SetUserId(userId);
  if (CrashReporter* reporter = UsableCrashReporter()) {
    reporter->SetUserId(userId);
  }
  // Saved at once, so that the next Init can start the statistics with this user.
  Service<Settings>().SetString(kLastUserIdSetting, userId);
  Service<Settings>().Save();
}

void AnalyticsManager::LogRevenue(std::string_view productId, double price, std::string_view) {
  if (CrashReporter* reporter = UsableCrashReporter()) {
    // The crash log notes only that there was a purchase, without the product or the price.
    reporter->Log("Purchase");
  }
  Service<Statistics>().LogRevenue(productId, 1, price);
}

bool AnalyticsManager::IsPlayServicesAvailable() {
  return Service<StoreServices>().isAvailable();
}

// The message names the place of the exception, so it is all that there is to copy.
void AnalyticsManager::HandleException(const std::string& message) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  // Players without cheats never see the popup.
  if (!global.hasCheats() || !global.cheats().value) {
    return;
  }
  // A popup that is already open stays as it is, so the first of several exceptions remains
  // readable.
  if (const auto& popup = SharedUI().errorInfo; popup && !popup->node().activeSelf()) {
    popup->Init([] {}, "Exception", "Tap to copy!\n" + message, "Yes", message);
  }
}

void AnalyticsManager::InitDynamicLink() {
  stage().Get<DynamicLinks>().Listen(
      WhileAlive([this](const std::string& address) { OnDynamicLink(address); }));
}

void AnalyticsManager::OnDynamicLink(const std::string& address) {
  Log::Debug("OnDynamicLink: {}", address);
  // The same address twice in a row is followed once. After another address in between it is
  // followed again.
  if (std::exchange(_lastDeepLink, address) == address) {
    return;
  }
  const LinkParameter parameter = FirstParameter(address);
  if (parameter.kind == "friend" && !parameter.value.empty()) {
    FollowFriendLink(*_contexts, parameter.value);
  } else if (parameter.kind == "wobbet") {
    // Only the kind matters here; the value is not read.
    FollowPromoLink(*_contexts);
  }
}

void AnalyticsManager::AnalyticsConversionDataHandler(const std::optional<TextMap>& data) {
  if (!data || data->empty()) {
    Log::Error("The AnalyticsConversionData is {}", data ? "empty" : "null");
    return;
  }
  // Kept even before Init, which reports it once the statistics have started. Newer data replaces
  // the older.
  _conversionData = *data;
  if (_init) {
    ReportConversionData();
  }
}

void AnalyticsManager::ReportConversionData() const {
  for (const auto& [key, value] : _conversionData) {
    SetUserProperty(key, value);
  }
}

}  // namespace qx
