// Rewarded videos. A screen calls `AdsBootstrapExtension::ShowAdsAsync` and hears back once.
#pragma once

#include <optional>

#include "engine/scene/sole_instance.h"
#include "platform/services.h"

namespace qx {

class BootstrapController;

enum class AdsPlace : std::int32_t {
  PVP_FIRE,
  COOP_FIRE,
  SUPPORT_CHEST,
  SHOP_REFRESH,
  QUEST_WATCH,
  QUEST_CHANGE,
  DAILY_BONUS
};
QX_ENUM(AdsPlace, PVP_FIRE, COOP_FIRE, SUPPORT_CHEST, SHOP_REFRESH, QUEST_WATCH, QUEST_CHANGE,
        DAILY_BONUS);

// The caller runs `confirm` once it has granted the reward, which reports it to analytics.
using AdResult = std::function<void(bool rewarded, Action confirm)>;

class AdsManager : public SoleInstance<AdsManager>, private VideoAds::Listener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Whether a video is available now.
  bool IsLoaded() const;
  // How many seconds a request waits for one.
  float LoadingTimeOut() const { return _onFlyLoadingTimeout; }

  // Replaces a request that is still open, whose caller then never hears back.
  void ShowAd(AdsPlace place, AdResult action);
  void ShowResult(bool rewarded);
  void SetUserId(const std::string& userId);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;

 private:
  void SdkInitializationCompletedEvent() override;
  void RewardedVideoAvailabilityChangedEvent(bool available) override;
  void RewardedVideoAdOpenedEvent() override;
  void RewardedVideoAdStartedEvent() override;
  void RewardedVideoAdEndedEvent() override;
  void RewardedVideoAdRewardedEvent(const VideoAds::Placement& placement) override;
  void RewardedVideoAdClosedEvent() override;
  void RewardedVideoAdShowFailedEvent(int code, const std::string& description) override;
  void RewardedVideoAdClickedEvent(const VideoAds::Placement& placement) override;

  void OnMainThread(std::string logLine, Action then = {});
  void EndVideo(bool rewarded);

  float _onFlyLoadingTimeout = 10;
  AdsPlace _placeItem{};
  AdResult _action;
};

namespace AdsBootstrapExtension {

// Shows a video at once, or waits for one behind the waiting screen. When none comes in time the
// player is told, and the result is false.
void ShowAdsAsync(BootstrapController& bootstrap, AdsPlace place, AdResult action);

}  // namespace AdsBootstrapExtension
}  // namespace qx
