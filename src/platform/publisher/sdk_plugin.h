// What `PVantor` asks of a platform. Results arrive later, as messages to `PVantor::Receive`.
#pragma once

#include <optional>

#include "platform/analytics_value.h"
#include "platform/publisher/sdk_results.h"

namespace qx {

using OptionalTextMap = std::optional<TextMap>;

// Only GetProduct and GetAccountProperties return their result directly, so an implementation must
// have it ready within the call.
class SdkPlugin {
 public:
  // Virtual because PVantor owns its plug-in through a pointer to this base.
  virtual ~SdkPlugin() = default;

  virtual void Initialize() = 0;
  virtual void Authorize() = 0;
  virtual void ShowProfile() = 0;
  // PVantor promises an answer even for a product the store does not know; PVantorAndroid keeps
  // that by sending a refusal itself.
  virtual void PurchaseProduct(const std::string& productId, const std::string& serverId,
                               const OptionalTextMap& properties) = 0;
  virtual void ApplicationReview() = 0;
  virtual void ForcedApplicationReview() = 0;
  virtual void ApplicationInvite() = 0;
  virtual void SendInviteLink(const std::string& eventName) = 0;
  virtual void GetSocialFriends() = 0;
  // A line for the SDK's own log.
  virtual void LogEvent(const std::string& message) = 0;
  virtual void SendEventToAnalytic(const std::string& eventName,
                                   const OptionalTextMap& eventProperties) = 0;
  virtual void ShowMessage(const std::string& message) = 0;
  virtual Properties<AnalyticsValue> GetAccountProperties() = 0;
  virtual void FinishPurchase(const PurchaseResult& purchase) = 0;
  virtual void RestoreProducts() = 0;
  // Null when there is no such product, so test the result before use.
  virtual Ref<Product> GetProduct(const std::string& productId) = 0;
  // The list may be null, which PVantorAndroid passes on as distinct from an empty one.
  virtual void GetProducts(const List<String>& productIds) = 0;
  virtual void CrashLog(const std::string& tag, const std::string& text) = 0;
  virtual void ShowWebStore(const OptionalTextMap& purchaseProperties) = 0;
};

}  // namespace qx
