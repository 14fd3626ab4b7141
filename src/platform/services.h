// The outside services, each behind one narrow interface and a service of the stage, such as
// `Service<StoreServices>()`. `platform/local/` holds the stand-ins that fill them on a desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/types.h"
#include "platform/analytics_value.h"

namespace qx {

// What went wrong; none for success.
using Failure = std::optional<std::string>;

class VideoAds {
 public:
  struct Placement {
    std::string rewardName;
    int rewardAmount = 0;
  };

  // Called on any thread.
  class Listener {
   public:
    virtual void SdkInitializationCompletedEvent() = 0;
    virtual void RewardedVideoAvailabilityChangedEvent(bool available) = 0;
    virtual void RewardedVideoAdOpenedEvent() = 0;
    virtual void RewardedVideoAdStartedEvent() = 0;
    virtual void RewardedVideoAdEndedEvent() = 0;
    virtual void RewardedVideoAdRewardedEvent(const Placement& placement) = 0;
    virtual void RewardedVideoAdClosedEvent() = 0;
    virtual void RewardedVideoAdShowFailedEvent(int code, const std::string& description) = 0;
    virtual void RewardedVideoAdClickedEvent(const Placement& placement) = 0;

   protected:
    ~Listener() = default;
  };

  virtual ~VideoAds() = default;

  // The listener is called until `Stop` returns.
  virtual void Start(const std::string& appKey, Listener& listener) = 0;
  virtual void Stop() = 0;
  virtual bool isVideoAvailable() const = 0;
  virtual void ShowVideo() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetPaused(bool paused) = 0;
};

class Statistics {
 public:
  virtual ~Statistics() = default;

  // `userId` is that of the last run, or empty.
  virtual void Start(std::string_view instanceName, const std::string& apiKey,
                     const std::string& userId) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const EventProperties& properties) = 0;
  virtual void LogRevenue(std::string_view productId, int quantity, double price) = 0;
};

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;

  // Checks what it depends on and starts collecting. `done` is called on any thread.
  virtual void Start(std::function<void(Failure)> done) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetKey(std::string_view key, std::string_view value) = 0;
  virtual void Log(std::string_view line) = 0;
};

class PushNotifications {
 public:
  enum class LogLevel : std::int32_t { NONE, FATAL, ERROR, WARN, INFO, DEBUG, VERBOSE };
  // How a notification is shown while the game is in front.
  enum class InFocusDisplay : std::int32_t { None, InAppAlert, Notification };

  struct Options {
    std::string appId;
    LogLevel logLevel = LogLevel::VERBOSE;
    LogLevel visualLevel = LogLevel::NONE;
    bool requiresUserPrivacyConsent = false;
    InFocusDisplay inFocusDisplayType = InFocusDisplay::Notification;
  };

  virtual ~PushNotifications() = default;

  virtual void Start(const Options& options) = 0;
  // Empty: the device belongs to no user.
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetTag(std::string_view key, std::string_view value) = 0;
};

// Links that open the app, such as a friend's invitation.
class DynamicLinks {
 public:
  struct Invitation {
    std::string link;
    std::string domain;
    std::string androidPackage;
    std::string iosBundle;
    std::string title;
    std::string description;
  };

  virtual ~DynamicLinks() = default;

  // `receive` is called on the main thread, also with a link that came before.
  virtual void Listen(std::function<void(const std::string& address)> receive) = 0;
  // `done` is called on a worker thread, with none when there is no short link.
  virtual void Shorten(const Invitation& invitation,
                       std::function<void(std::optional<std::string>)> done) = 0;
};

// What the phone's store and system offer.
class StoreServices {
 public:
  enum class UpdateOutcome { NotAvailable, Canceled, Finished };

  virtual ~StoreServices() = default;

  virtual bool isAvailable() const = 0;
  // Both call back on the main thread.
  virtual void RequestReview(std::function<void(Failure)> done) = 0;
  virtual void UpdateImmediately(std::function<void(UpdateOutcome)> done) = 0;
  // The share sheet. `done` is called on any thread.
  virtual void Share(const std::string& text, Action done) = 0;
};

}  // namespace qx
