// The plug-in of every build: it performs each operation by a call over the publisher's bridge.
#pragma once

#include "platform/publisher/publisher_bridge.h"
#include "platform/publisher/sdk_plugin.h"

namespace qx {

// Results take two ways. Operations without a return value are answered, if at all, by the
// listener, which receives a handler name and a JSON text. GetProduct and GetAccountProperties
// instead wait for the value that the bridge call returns.
class PVantorAndroid final : public SdkPlugin {
 public:
  // Without a bridge every call is only logged.
  PVantorAndroid(PublisherBridge* bridge, PublisherBridge::Listener listener);

  void Initialize() override;
  void Authorize() override { Call("authorize"); }
  void ShowProfile() override { Call("showProfile"); }
  void PurchaseProduct(const std::string& productId, const std::string& serverId,
                       const OptionalTextMap& properties) override;
  // Both kinds of review end in the same bridge call, so here the store is not left to choose the
  // moment.
  void ApplicationReview() override { ForcedApplicationReview(); }
  void ForcedApplicationReview() override { Call("forcedApplicationReview"); }
  void ApplicationInvite() override { Call("applicationInvite"); }
  void SendInviteLink(const std::string& eventName) override;
  void GetSocialFriends() override;
  void LogEvent(const std::string& message) override;
  void SendEventToAnalytic(const std::string& eventName,
                           const OptionalTextMap& eventProperties) override;
  void ShowMessage(const std::string& message) override;
  Properties<AnalyticsValue> GetAccountProperties() override;
  void FinishPurchase(const PurchaseResult& purchase) override;
  void RestoreProducts() override { Call("restoreProducts"); }
  Ref<Product> GetProduct(const std::string& productId) override;
  void GetProducts(const List<String>& productIds) override;
  void CrashLog(const std::string& tag, const std::string& text) override;
  void ShowWebStore(const OptionalTextMap& purchaseProperties) override;

 private:
  // Returns null without a bridge, so a caller that reads the answer must accept null.
  Json::Value Call(std::string_view method, const Json::Value::Array& arguments = {});

  // Not owned, and may be null. It is never reset, so the bridge must outlive the plug-in.
  PublisherBridge* _bridge;
  // Kept after registration because PurchaseProduct sends its own refusal through it.
  PublisherBridge::Listener _listener;
};

}  // namespace qx
