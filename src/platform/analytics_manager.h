// The front of analytics. Every event goes to the publisher, the statistics service and the crash
// log. It also takes the links that open the app, and shows exceptions while cheats are on.
//
//   AnalyticsManager::LogEvent("Ad end", {{"Ad place", place}, {"Skipped", false}});
#pragma once

#include <memory>

#include "engine/scene/sole_instance.h"
#include "platform/analytics_value.h"

namespace qx {

class CrashReporter;
class LogSink;
struct Contexts;

class AnalyticsManager : public SoleInstance<AnalyticsManager> {
 public:
  // The settings in which a link waits for the profile load.
  static constexpr char kFriendLinkSetting[] = "player_req_uid";
  static constexpr char kPromoLinkSetting[] = "wobbet_reward";

  AnalyticsManager();
  ~AnalyticsManager() override;

  // Events before the end of `Init` are dropped.
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, EventProperties properties, bool toStatistics = true);
  static void SetUserProperty(std::string_view key, std::string_view value);
  static void SetUserId(const std::string& userId);
  static void LogRevenue(std::string_view productId, double price, std::string_view currencyCode);
  static bool IsPlayServicesAvailable();

  Routine Init(Contexts& contexts);

 protected:
  void OnCreate() override;

 private:
  struct CrashReporterCheck;

  static AnalyticsManager* Started();
  static CrashReporter* UsableCrashReporter();
  static void HandleException(const std::string& message);

  void CheckCrashReporter();
  void InitDynamicLink();
  Routine OnlineEvent();
  void Announce(std::string_view name, const EventProperties& properties) const;
  TextMap PVantorProperties() const;
  void OnDynamicLink(const std::string& address);
  void AnalyticsConversionDataHandler(const std::optional<TextMap>& data);
  void ReportConversionData() const;

  bool _init = false;
  Contexts* _contexts = nullptr;
  std::shared_ptr<CrashReporterCheck> _crashReporterCheck;
  std::unique_ptr<LogSink> _logSink;
  std::string _lastDeepLink;
  TextMap _conversionData;
};

}  // namespace qx
