/*
 * Carries the game's calls to the SDK plug-in and brings its messages back as events. Most calls
 * go through `Ask`, which drops them when there is no plug-in. Messages arrive in `Receive` as a
 * handler name and a JSON text; a table picks the method that reads the text and raises the event.
 * A message whose event has no subscriber is dropped and not kept for later, so subscribe before
 * making the call that it answers. One instance serves the whole game and is created on first use.
 */
#include "platform/publisher/pvantor.h"

#include "engine/base/log.h"
#include "engine/scene/stage.h"
#include "platform/publisher/platform_vantor_json.h"
#include "platform/publisher/pvantor_android.h"

namespace qx {
namespace {

// Set by `NewInstance` alone. The callback given to the plug-in finds the object through it.
Handle<PVantor> instance;

constexpr char kErrorPrefix[] = "PVantor error: ";

// `handlerType` serves only the log line. Callers ask this before they read the text, so an
// unheard message is not parsed.
template <class Event>
bool IsHeard(const Event& event, std::string_view handlerType) {
  if (!event.hasSubscribers()) {
    Log::Debug("Callback error. {} is null", handlerType);
  }
  return event.hasSubscribers();
}

// Absent for an empty or unreadable text. The text may hold a secret, so it is not logged.
template <class Record>
Ref<Record> Read(const std::string& json) {
  // An empty text gives null without a warning; one that cannot be parsed gives null with one.
  try {
    return PlatformVantor::Serialization::Json::Deserialize<Record>(json);
  } catch (const Error&) {
    Log::Warning("The SDK sent an unreadable {}", TypeName(typeid(Record)));
    return nullptr;
  }
}

// Subscribers never see a missing record, only a failure.
template <class Record>
Record OrFailure(const Ref<Record>& record) {
  return record ? *record : Record{.error_message = TypeName(typeid(Record)) + " is null"};
}

// For messages that answer a request: whoever waits for the answer gets an event even when the
// text is empty or broken, then with `error_message` filled in.
template <class Record>
void RaiseResult(const Signal<const Record&>& event, std::string_view handlerType,
                 const std::string& json) {
  if (IsHeard(event, handlerType)) {
    event.Emit(OrFailure(Read<Record>(json)));
  }
}

// For messages that come unasked. Null means either that nobody listens or that the text held no
// record, and callers raise no event in both cases.
template <class Record, class Event>
Ref<Record> ReadIfHeard(const Event& event, std::string_view handlerType, const std::string& json) {
  return IsHeard(event, handlerType) ? Read<Record>(json) : nullptr;
}

OptionalTextMap ReadTextMap(const std::string& json) {
  const Ref<TextMap> map = Read<TextMap>(json);
  return map ? OptionalTextMap(*map) : std::nullopt;
}

}  // namespace

PVantor& PVantor::GetInstance() {
  // Creating the instance needs a current stage, so the first call must not come before there is
  // one.
  if (!instance) {
    NewInstance();
  }
  return *instance;
}

void PVantor::NewInstance() {
  // A second call leaves the existing instance and its plug-in as they are.
  if (instance) {
    Log::Debug("PluginWrapper instance was found. Already initialized");
    return;
  }
  Stage& stage = Stage::Current();
  instance = &stage.root().CreateChild(PLUGIN_OBJECT_NAME).Add<PVantor>();
  // `instance` must be set by now, as the callback is made with its `WhileAlive` and later uses it
  // to reach `Receive`.
  instance->sdkPlugin = std::make_unique<PVantorAndroid>(
      stage.FindService<PublisherBridge>(),
      instance->WhileAlive([](std::string_view handler, const std::string& json) {
        instance->Receive(handler, json);
      }));
}

bool PVantor::IsPluginAvaliable() const {
  if (!sdkPlugin) {
    Log::Debug("Sdk Plugin is Null");
  }
  return sdkPlugin != nullptr;
}

// `operation` is a pointer to a method of `SdkPlugin`: `Ask(&SdkPlugin::SendInviteLink,
// eventName)` ends as `sdkPlugin->SendInviteLink(eventName)`. A returned value would be lost, so
// calls that need one do not come this way.
template <class Operation, class... Args>
void PVantor::Ask(Operation operation, const Args&... args) {
  if (IsPluginAvaliable()) {
    std::invoke(operation, *sdkPlugin, args...);
  }
}

void PVantor::Initialize() {
  Ask(&SdkPlugin::Initialize);
}

void PVantor::Authorize() {
  Ask(&SdkPlugin::Authorize);
}

void PVantor::ShowProfile() {
  // Checked directly because the account properties have to be returned, which `Ask` cannot do.
  if (IsPluginAvaliable()) {
    sdkPlugin->ShowProfile();
    sdkPlugin->LogEvent("Account properties: " + Describe(sdkPlugin->GetAccountProperties()));
  }
}

void PVantor::PurchaseProduct(const std::string& productId, const std::string& serverId,
                              const OptionalTextMap& properties) {
  Ask(&SdkPlugin::PurchaseProduct, productId, serverId, properties);
}

// Finishing a purchase or looking a product up without a plug-in is the caller's fault: reported,
// not skipped.
SdkPlugin& PVantor::RequirePlugin() const {
  Check(sdkPlugin != nullptr, "The store was asked without an SDK plug-in");
  return *sdkPlugin;
}

void PVantor::FinishPurchase(const PurchaseResult& purchase) {
  RequirePlugin().FinishPurchase(purchase);
}

Ref<Product> PVantor::GetProduct(const std::string& productId) {
  // An empty ID gives null before the plug-in is required, so it passes even without one. Any
  // other ID fails the check then.
  return productId.empty() ? nullptr : RequirePlugin().GetProduct(productId);
}

void PVantor::ShowWebStore(const OptionalTextMap& purchaseProperties) {
  Ask(&SdkPlugin::ShowWebStore, purchaseProperties);
}

void PVantor::AppReview() {
  Ask(&SdkPlugin::ApplicationReview);
}

void PVantor::ForcedAppReview() {
  Ask(&SdkPlugin::ForcedApplicationReview);
}

void PVantor::ApplicationInvite() {
  Ask(&SdkPlugin::ApplicationInvite);
}

void PVantor::SendInviteLink(const std::string& eventName) {
  Ask(&SdkPlugin::SendInviteLink, eventName);
}

void PVantor::GetSocialFriends() {
  Ask(&SdkPlugin::GetSocialFriends);
}

void PVantor::SendAnalyticsEvent(const std::string& eventName, const TextMap& eventProperties) {
  Ask(&SdkPlugin::SendEventToAnalytic, eventName, eventProperties);
}

void PVantor::WriteLog(const std::string& message) {
  Ask(&SdkPlugin::LogEvent, message);
}

void PVantor::MessageShow(const std::string& text) {
  Ask(&SdkPlugin::ShowMessage, text);
}

void PVantor::ErrorHandle(const std::string& errorMessage) {
  // "no network" is both logged and shown as "PVantor error: no network". Without a plug-in
  // neither happens.
  const std::string text = kErrorPrefix + errorMessage;
  WriteLog(text);
  MessageShow(text);
}

void PVantor::Receive(std::string_view handler, const std::string& json) {
  // The names must match those the SDK sends letter for letter. A new message needs a row here as
  // well as its method, or it ends in the warning below.
  static constexpr std::pair<std::string_view, void (PVantor::*)(const std::string&)> kHandlers[] =
      {
          {"OnInitializeResult", &PVantor::OnInitializeResult},
          {"OnAuthorizeResult", &PVantor::OnAuthorizeResult},
          {"OnBillingInitializeResult", &PVantor::OnBillingInitializeResult},
          {"OnGetProductsResult", &PVantor::OnGetProductsResult},
          {"OnPurchaseProductResult", &PVantor::OnPurchaseProductResult},
          {"OnFinishPurchaseResult", &PVantor::OnFinishPurchaseResult},
          {"OnGetSocialFriendsResult", &PVantor::OnGetSocialFriendsResult},
          {"OnInviteResult", &PVantor::OnInviteResult},
          {"OnMessageReceived", &PVantor::OnMessageReceived},
          {"OnLogout", &PVantor::OnLogout},
          {"OnRewardedInvite", &PVantor::OnRewardedInvite},
          {"OnRewardedInviteLinkSender", &PVantor::OnRewardedInviteLinkSender},
          {"OnRewardedInviteLinkRecipient", &PVantor::OnRewardedInviteLinkRecipient},
          {"OnAnalyticsConversionData", &PVantor::OnAnalyticsConversionData},
      };
  for (const auto& [name, handle] : kHandlers) {
    if (name == handler) {
      return (this->*handle)(json);
    }
  }
  Log::Warning("The SDK sent a message to the unknown handler {}", handler);
}

void PVantor::OnInitializeResult(const std::string& json) {
  RaiseResult(InitializeEvent, "ResultOfInitialize", json);
}

void PVantor::OnAuthorizeResult(const std::string& json) {
  RaiseResult(AuthorizeResultEvent, "ResultAuthorize", json);
}

void PVantor::OnBillingInitializeResult(const std::string& json) {
  RaiseResult(BillingInitializeEvent, "ResultBillingInitialize", json);
}

void PVantor::OnGetProductsResult(const std::string& json) {
  // With no subscriber the text is not even read, and `_allProducts` keeps its earlier list.
  if (!IsHeard(GetProductsEvent, "ResultOfGetProducts")) {
    return;
  }
  const auto products = Read<ProductsContainer>(json);
  // The list is stored before the event, so a subscriber already finds the new products. An
  // unreadable answer leaves the old list in place, while subscribers are told of a failure.
  if (products) {
    _allProducts = products->products_list;
  }
  GetProductsEvent.Emit(OrFailure(products));
}

void PVantor::OnPurchaseProductResult(const std::string& json) {
  RaiseResult(PurchaseResultEvent, "ResultOfPurchaseProduct", json);
}

void PVantor::OnFinishPurchaseResult(const std::string& json) {
  RaiseResult(FinishPurchaseEvent, "ResultOfFinishPurchase", json);
}

void PVantor::OnGetSocialFriendsResult(const std::string& json) {
  RaiseResult(SocialFriendsEvent, "ResultOfSocialFriends", json);
}

void PVantor::OnInviteResult(const std::string& json) {
  RaiseResult(InviteEvent, "ResultOfInvite", json);
}

void PVantor::OnMessageReceived(const std::string& json) {
  // Only the body is passed on. An unreadable message is dropped, with no failure sent in its
  // place.
  if (const auto message = ReadIfHeard<SdkMessage>(MessageReceivedEvent, "MessageReceived", json)) {
    MessageReceivedEvent.Emit(message->message_body);
  }
}

// The text is ignored, so a logout is raised whatever it holds.
void PVantor::OnLogout(const std::string&) {
  if (IsHeard(LogoutEvent, "LogoutHandler")) {
    LogoutEvent.Emit();
  }
}

void PVantor::OnRewardedInvite(const std::string& json) {
  if (const auto invite =
          ReadIfHeard<RewardRefererResult>(RewardedInviteEvent, "RewardedInviteHandler", json)) {
    // Logged through the plug-in before the event, so the line is sent ahead of whatever the
    // subscribers do.
    WriteLog("OnRewardedInvite Referrer: " + invite->referrer);
    RewardedInviteEvent.Emit(*invite);
  }
}

void PVantor::OnRewardedInviteLinkSender(const std::string& json) {
  if (const auto link = ReadIfHeard<RewardedInviteLinkResult>(
          RewardedInviteLinkSenderEvent, "RewardedInviteLinkSenderHandler", json)) {
    WriteLog("OnRewardedInviteLinkSender Event: " + link->event_name);
    RewardedInviteLinkSenderEvent.Emit(*link);
  }
}

void PVantor::OnRewardedInviteLinkRecipient(const std::string& json) {
  // The referrer and event name are read only once the record is known to be there; an unreadable
  // text logs no such line and raises no event.
  if (const auto link = ReadIfHeard<RewardedInviteLinkRecipientResult>(
          RewardedInviteLinkRecipientEvent, "RewardedInviteLinkRecipientHandler", json)) {
    WriteLog("OnRewardedInviteLinkRecipient Referrer: " + link->referrer +
             " Event: " + link->event_name);
    RewardedInviteLinkRecipientEvent.Emit(*link);
  }
}

void PVantor::OnAnalyticsConversionData(const std::string& json) {
  if (IsHeard(AnalyticsConversionDataEvent, "AnalyticsConversionDataHandler")) {
    // Raised even when the text is empty or unreadable: subscribers then get an absent map and
    // must check for it.
    AnalyticsConversionDataEvent.Emit(ReadTextMap(json));
  }
}

}  // namespace qx
