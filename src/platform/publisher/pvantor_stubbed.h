// A plug-in that only logs what it is asked, for bringing the game up on a platform without the
// SDK.
#pragma once

#include "engine/base/log.h"
#include "platform/publisher/sdk_plugin.h"

namespace qx {

// Holds no listener and sends no result messages, so code that waits for an SDK event needs
// another source for it. The two operations that return a value give the same as PVantorAndroid
// without a bridge: no product and no account properties.
class PVantorStubbed final : public SdkPlugin {
 public:
  void Initialize() override { Note("Initialize"); }
  void Authorize() override { Note("Authorize"); }
  void ShowProfile() override { Note("ShowProfile"); }
  void ApplicationReview() override { Note("ApplicationReview"); }
  void ForcedApplicationReview() override { Note("ForcedApplicationReview"); }
  void ApplicationInvite() override { Note("ApplicationInvite"); }
  void GetSocialFriends() override { Note("GetSocialFriends"); }
  void RestoreProducts() override { Note("RestoreProducts"); }
  void SendInviteLink(const std::string& eventName) override { Note("SendInviteLink", eventName); }
  void LogEvent(const std::string& message) override { Note("LogEvent", message); }
  void ShowMessage(const std::string& message) override { Note("ShowMessage", message); }

  void PurchaseProduct(const std::string& productId, const std::string& serverId,
                       const OptionalTextMap& properties) override {
    // With product gold, server s1 and no properties the line ends in PurchaseProduct(gold,s1,),
    // where the last comma marks the absent map.
    Note("PurchaseProduct", productId + "," + serverId + "," + TextOf(properties));
  }
  void SendEventToAnalytic(const std::string& eventName,
                           const OptionalTextMap& eventProperties) override {
    Note("SendEventToAnalytic", eventName + "," + TextOf(eventProperties));
  }
  void CrashLog(const std::string& tag, const std::string& text) override {
    Note("CrashLog", tag + "," + text);
  }
  void FinishPurchase(const PurchaseResult& purchase) override {
    // Only the two ids are logged, because token and originalJson are secrets.
    Note("FinishPurchase", purchase.product_id + " " + purchase.order_id);
  }
  void ShowWebStore(const OptionalTextMap& purchaseProperties) override {
    Note("ShowWebStore", TextOf(purchaseProperties));
  }
  void GetProducts(const List<String>& productIds) override {
    // Logs the count and not the ids: three products give GetProducts(3 ids).
    Note("GetProducts", fmt::format("{} ids", productIds.size()));
  }
  Ref<Product> GetProduct(const std::string& productId) override {
    Note("GetProduct", productId);
    // The same result as for an unknown id, so callers take their path for an absent product.
    return nullptr;
  }
  Properties<AnalyticsValue> GetAccountProperties() override {
    Log::Debug("Stub: GetAccountProperties");
    return {};
  }

 private:
  // Without arguments the brackets stay empty, as in Stub: call Authorize().
  static void Note(std::string_view operation, const std::string& arguments = {}) {
    Log::Debug("Stub: call {}({})", operation, arguments);
  }
  // The test must come before the dereference, since the map may be absent.
  static std::string TextOf(const OptionalTextMap& map) { return map ? Describe(*map) : ""; }
};

}  // namespace qx
