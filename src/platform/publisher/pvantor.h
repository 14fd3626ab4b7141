// The front of the publisher's SDK: sign-in, the store, invitations and the publisher's analytics.
// An operation returns at once; its answer comes later, on the main thread, as one of the events.
//
//   PVantor::GetInstance().AuthorizeResultEvent.Connect(this, &RestController::OnAuthorize);
#pragma once

#include <memory>

#include "engine/base/signal.h"
#include "engine/scene/behaviour.h"
#include "platform/publisher/sdk_plugin.h"

namespace qx {

class PVantor : public Behaviour {
 public:
  static constexpr char PLUGIN_OBJECT_NAME[] = "PluginService";

  // Made on first use, beside the scenes.
  static PVantor& GetInstance();
  static void NewInstance();

  bool IsPluginAvaliable() const;

  void Initialize();
  void Authorize();
  // The account screen. It answers like `Authorize`.
  void ShowProfile();

  // Answers exactly once, also for a product that the store does not know.
  void PurchaseProduct(const std::string& productId, const std::string& serverId,
                       const OptionalTextMap& properties);
  // These two need a plug-in.
  void FinishPurchase(const PurchaseResult& purchase);
  // Absent for an empty or unknown id.
  Ref<Product> GetProduct(const std::string& productId);
  const List<Ref<Product>>& GetAllProducts() const { return _allProducts; }
  void ShowWebStore(const OptionalTextMap& purchaseProperties);

  void AppReview();
  // The store's review page at once, where `AppReview` may leave the moment to the store.
  void ForcedAppReview();
  void ApplicationInvite();
  void SendInviteLink(const std::string& eventName);
  void GetSocialFriends();
  void SendAnalyticsEvent(const std::string& eventName, const TextMap& eventProperties);

  void WriteLog(const std::string& message);
  void MessageShow(const std::string& text);
  // Writes the error to the SDK's log and shows it in a message box.
  void ErrorHandle(const std::string& errorMessage);

  // A message of the SDK: the name of its handler, such as "OnAuthorizeResult", and a JSON text.
  void Receive(std::string_view handler, const std::string& json);

  Signal<const InitResult&> InitializeEvent;
  Signal<const AuthorizeResult&> AuthorizeResultEvent;
  Signal<const BillingResult&> BillingInitializeEvent;
  Signal<const ProductsContainer&> GetProductsEvent;
  Signal<const PurchaseResult&> PurchaseResultEvent;
  Signal<const PurchaseResult&> FinishPurchaseEvent;
  Signal<const FriendsContainer&> SocialFriendsEvent;
  Signal<const InviteResult&> InviteEvent;
  Signal<const String&> MessageReceivedEvent;
  Signal<> LogoutEvent;
  Signal<const RewardRefererResult&> RewardedInviteEvent;
  Signal<const RewardedInviteLinkResult&> RewardedInviteLinkSenderEvent;
  Signal<const RewardedInviteLinkRecipientResult&> RewardedInviteLinkRecipientEvent;
  Signal<const OptionalTextMap&> AnalyticsConversionDataEvent;

  std::unique_ptr<SdkPlugin> sdkPlugin;

 private:
  template <class Operation, class... Args>
  void Ask(Operation operation, const Args&... args);
  SdkPlugin& RequirePlugin() const;

  void OnInitializeResult(const std::string& json);
  void OnAuthorizeResult(const std::string& json);
  void OnBillingInitializeResult(const std::string& json);
  void OnGetProductsResult(const std::string& json);
  void OnPurchaseProductResult(const std::string& json);
  void OnFinishPurchaseResult(const std::string& json);
  void OnGetSocialFriendsResult(const std::string& json);
  void OnInviteResult(const std::string& json);
  void OnMessageReceived(const std::string& json);
  void OnLogout(const std::string& json);
  void OnRewardedInvite(const std::string& json);
  void OnRewardedInviteLinkSender(const std::string& json);
  void OnRewardedInviteLinkRecipient(const std::string& json);
  void OnAnalyticsConversionData(const std::string& json);

  List<Ref<Product>> _allProducts;
};

}  // namespace qx
