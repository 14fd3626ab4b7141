/*
 * Shows rewarded videos through the VideoAds service and gives the result to the caller that
 * asked. ShowAdsAsync shows a loaded video at once or starts a routine that waits for one; both
 * paths end in ShowAd, which keeps the place and the callback of the one open request. The
 * service's events are moved to the main thread, where the reward, the close or a failure answers
 * that request.
 */
#include "platform/ads_manager.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/config/game_config.h"
#include "ecs/contexts.h"
#include "engine/base/log.h"
#include "engine/scene/dispatcher.h"
#include "engine/scene/stage.h"
#include "platform/analytics_manager.h"

namespace qx {
namespace {

constexpr char kPlaceProperty[] = "Ad place";

void RefreshAdBadges() {
  GlobalExtension::RefreshBadges(Contexts::sharedInstance().global, BadgeRefreshType::ADS);
}

// `place` and `action` are taken by value, because the routine runs on after ShowAdsAsync has
// returned.
Routine LoadAndShowAds(BootstrapUI& ui, AdsPlace place, AdResult action) {
  AdsManager& ads = AdsManager::Instance();
  const double deadline = ads.stage().time() + ads.LoadingTimeOut();
  // It may still be closing after a request.
  ui.waiting->Show({}, 0, /*enable=*/!ui.waiting->isClosing());
  // Ends with a video or at the deadline. With a timeout of 10, a request made at time 42 gives up
  // at 52.
  co_await Until([&] { return ads.IsLoaded() || ads.stage().time() >= deadline; });
  ui.waiting->Hide();
  if (!ads.IsLoaded()) {
    ui.info->Init([] {}, "str_cant_load_ads_header", "str_cant_load_ads_description", "str_ok");
  }
  // Without a video this answers false, on which callers restore their buttons.
  ads.ShowAd(place, std::move(action));
}

}  // namespace

QX_BEHAVIOUR(AdsManager);
QX_FIELDS(AdsManager, Behaviour, _onFlyLoadingTimeout);

void AdsManager::OnCreate() {
  SoleInstance::OnCreate();
  // Makes this object the listener of the service's events until OnDestroy stops it.
  stage().Get<VideoAds>().Start(stage().Get<GameConfig>().adsAppKey, *this);
}

void AdsManager::OnDestroy() {
  stage().Get<VideoAds>().Stop();
}

void AdsManager::OnAppPause(bool paused) {
  stage().Get<VideoAds>().SetPaused(paused);
}

bool AdsManager::IsLoaded() const {
  return stage().Get<VideoAds>().isVideoAvailable();
}

void AdsManager::SetUserId(const std::string& userId) {
  stage().Get<VideoAds>().SetUserId(userId);
}

void AdsManager::ShowAd(AdsPlace place, AdResult action) {
  _placeItem = place;
  _action = std::move(action);
  // The callback is stored before this test, so a request without a video is answered too. It logs
  // no "Ad view".
  if (!IsLoaded()) {
    ShowResult(false);
    return;
  }
  stage().Get<VideoAds>().ShowVideo();
  AnalyticsManager::LogEvent("Ad view", {{kPlaceProperty, place}});
}

void AdsManager::ShowResult(bool rewarded) {
  // The callback gets its confirm action with either result; "Ad reward" is logged when the caller
  // runs it, not here.
  InvokeOnce(_action, rewarded, WhileAlive([this] {
               AnalyticsManager::LogEvent("Ad reward", {{kPlaceProperty, _placeItem}});
             }));
}

void AdsManager::EndVideo(bool rewarded) {
  // The reward and the close both lead here. A call that finds no open request does nothing, so a
  // close with no request to answer logs no skipped video.
  if (_action) {
    AnalyticsManager::LogEvent("Ad end", {{kPlaceProperty, _placeItem}, {"Skipped", !rewarded}});
    ShowResult(rewarded);
    RefreshAdBadges();
  }
}

void AdsManager::OnMainThread(std::string logLine, Action then) {
  // The work runs later, so the text and the action are copied into it. WhileAlive drops it once
  // the manager is gone, on which the actions that capture `this` depend.
  Dispatcher::RunOnMainThread(WhileAlive([logLine, then] {
    Log::Debug("{}", logLine);
    Invoke(then);
  }));
}

void AdsManager::SdkInitializationCompletedEvent() {
  OnMainThread("SdkInitializationCompletedEvent");
}

void AdsManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  OnMainThread(
      "RewardedVideoAvailabilityChangedEvent, value = " + AnalyticsValue(available).ToString(),
      available ? RefreshAdBadges : Action());
}

void AdsManager::RewardedVideoAdOpenedEvent() {
  OnMainThread("RewardedVideoAdOpenedEvent");
}

void AdsManager::RewardedVideoAdStartedEvent() {
  OnMainThread("RewardedVideoAdStartedEvent");
}

void AdsManager::RewardedVideoAdEndedEvent() {
  OnMainThread("RewardedVideoAdEndedEvent");
}

void AdsManager::RewardedVideoAdRewardedEvent(const VideoAds::Placement& placement) {
  // The placement is written into the text now, since the reference need not last until the main
  // thread runs.
  OnMainThread(fmt::format("RewardedVideoAdRewardedEvent, amount = {} name = {}",
                           placement.rewardAmount, placement.rewardName),
               [this] { EndVideo(true); });
}

void AdsManager::RewardedVideoAdClosedEvent() {
  OnMainThread("RewardedVideoAdClosedEvent", [this] { EndVideo(false); });
}

void AdsManager::RewardedVideoAdShowFailedEvent(int code, const std::string& description) {
  OnMainThread(fmt::format("RewardedVideoAdShowFailedEvent, code :  {}, description : {}", code,
                           description),
               [this] { ShowResult(false); });
}

void AdsManager::RewardedVideoAdClickedEvent(const VideoAds::Placement& placement) {
  OnMainThread("RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

void AdsBootstrapExtension::ShowAdsAsync(BootstrapController& bootstrap, AdsPlace place,
                                         AdResult action) {
  if (AdsManager& ads = AdsManager::Instance(); ads.IsLoaded()) {
    ads.ShowAd(place, std::move(action));
  } else {
    bootstrap.StartRoutine(LoadAndShowAds(*bootstrap.ui, place, std::move(action)));
  }
}

}  // namespace qx
