// The stand-ins that have no screen. They write to the journal, or use what a desktop has.
#pragma once

#include <vector>

#include "platform/local/stand_in.h"
#include "platform/services.h"

namespace qx {

class LocalStatistics : public StandIn, public Statistics {
 public:
  using StandIn::StandIn;

  void Start(std::string_view instanceName, const std::string& apiKey,
             const std::string& userId) override;
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void LogEvent(std::string_view name, const EventProperties& properties) override;
  void LogRevenue(std::string_view productId, int quantity, double price) override;
};

class LocalCrashReporter : public StandIn, public CrashReporter {
 public:
  using StandIn::StandIn;

  void Start(std::function<void(Failure)> done) override;
  void SetUserId(const std::string& userId) override;
  void SetKey(std::string_view key, std::string_view value) override;
  void Log(std::string_view line) override;
};

class LocalNotifications : public StandIn, public PushNotifications {
 public:
  using StandIn::StandIn;

  void Start(const Options& options) override;
  void SetUserId(const std::string& userId) override;
  void SetTag(std::string_view key, std::string_view value) override;
};

// A link stays as long as it is, and is handed in with the option --link.
class LocalLinks : public StandIn, public DynamicLinks {
 public:
  using StandIn::StandIn;

  // As if the player had followed it.
  void Open(std::string address);

  void Listen(std::function<void(const std::string&)> receive) override;
  void Shorten(const Invitation& invitation,
               std::function<void(std::optional<std::string>)> done) override;

 private:
  void Deliver();

  std::function<void(const std::string&)> _receive;
  std::vector<std::string> _waiting;
};

// Sharing copies to the clipboard. There is nowhere to leave a review and nothing to update from.
class LocalStoreServices : public StandIn, public StoreServices {
 public:
  using StandIn::StandIn;

  bool isAvailable() const override { return true; }
  void RequestReview(std::function<void(Failure)> done) override;
  void UpdateImmediately(std::function<void(UpdateOutcome)> done) override;
  void Share(const std::string& text, Action done) override;
};

}  // namespace qx
