/*
 * Turns the plug-in's operations into named calls over the publisher's bridge, with arguments
 * converted to JSON values. After the constructor has registered the listener, the bridge is
 * reached only through Call. Most operations drop what Call returns, and their results come back
 * through the listener as a handler name and a JSON text. GetProduct and GetAccountProperties use
 * the returned value directly. PurchaseProduct looks the product up first and answers through the
 * listener itself when there is none.
 */
#include "platform/publisher/pvantor_android.h"

#include "engine/base/log.h"
#include "engine/scene/dispatcher.h"
#include "engine/serial/json.h"
#include "platform/publisher/platform_vantor_json.h"

namespace qx {
namespace {

constexpr char LOG_TAG[] = "PVantor";

// An absent map becomes null and an empty one becomes an empty object, so the two stay distinct on
// the other side.
Json::Value ToPlatform(const OptionalTextMap& map) {
  if (!map) {
    return {};
  }
  Json::Value object = Json::Value::Object();
  for (const auto& [key, value] : *map) {
    object.Set(key, value);
  }
  return object;
}

Json::Value ToPlatform(const List<String>& list) {
  Json::Value::Array items;
  for (const std::string& item : list) {
    items.emplace_back(item);
  }
  // A null list stays null and does not turn into an empty array.
  return list.isNull() ? Json::Value() : Json::Value(std::move(items));
}

// A kind that the game has no use for comes back as its name.
AnalyticsValue FromPlatform(const Json::Value& value) {
  if (value.isNull()) {
    return {};
  }
  if (value.isString()) {
    return value.asString();
  }
  if (value.isBool()) {
    return value.asBool();
  }
  // Must come before the number test below: 7 stays the integer 7, while 1.5 falls through and
  // becomes the text Double.
  if (value.isInteger()) {
    return value.asInteger();
  }
  return value.isNumber() ? "Double" : "Object";
}

}  // namespace

PVantorAndroid::PVantorAndroid(PublisherBridge* bridge, PublisherBridge::Listener listener)
    : _bridge(bridge), _listener(std::move(listener)) {
  if (_bridge) {
    _bridge->Listen(_listener);
  }
}

Json::Value PVantorAndroid::Call(std::string_view method, const Json::Value::Array& arguments) {
  if (!_bridge) {
    // The arguments stay out of this line, since FinishPurchase passes originalJson, which is a
    // secret.
    Log::Debug("sdkPlatform is null");
    return {};
  }
  return _bridge->Call(method, arguments);
}

void PVantorAndroid::Initialize() {
  Call("initialize");
  Call("refresh");
}

void PVantorAndroid::PurchaseProduct(const std::string& productId, const std::string& serverId,
                                     const OptionalTextMap& properties) {
  LogEvent("PurchaseProduct Stub productId:" + productId);
  const Json::Value product = Call("getProductById", {productId});
  // The lookup is also null without a bridge, so that purchase is refused in the same way as one
  // of an unknown product.
  if (!product.isNull()) {
    Call("purchaseProduct", {product, serverId, ToPlatform(properties)});
    return;
  }
  // The store would never answer, and the buyer would wait for ever.
  const PurchaseResult refusal{.error_message = "The store has no product " + productId};
  // Goes through the dispatcher because events are promised on the main thread. The bound task
  // holds its own copies of the listener and the JSON text, so it does not refer back to this
  // object.
  Dispatcher::RunOnMainThread(
      std::bind_front(_listener, "OnPurchaseProductResult",
                      PlatformVantor::Serialization::Json::Serialize(refusal)));
}

void PVantorAndroid::FinishPurchase(const PurchaseResult& purchase) {
  Call("finishPurchase", {purchase.transaction_id, purchase.originalJson, purchase.signature});
}

Ref<Product> PVantorAndroid::GetProduct(const std::string& productId) {
  const Json::Value product = Call("getProductById", {productId});
  if (product.isNull()) {
    Log::Debug("[Android Wrapper] Product with such ID not found!");
    return nullptr;
  }
  // The product found above is handed back to the platform to be written as JSON, hence the null
  // test before this second call.
  const Json::Value answer = Call("productToJson", {product});
  const std::string json = answer.isString() ? answer.asString() : "";
  Log::Debug("[Android Wrapper] Product JSON: {}", json);
  return PlatformVantor::Serialization::Json::Deserialize<Product>(json);
}

void PVantorAndroid::GetProducts(const List<String>& productIds) {
  // The whole list is one argument: the ids a and b travel as [[a, b]], not as two arguments.
  Call("getProducts", Json::Value::Array(1, ToPlatform(productIds)));
}

void PVantorAndroid::ShowWebStore(const OptionalTextMap& purchaseProperties) {
  Call("showWebStore", {ToPlatform(purchaseProperties)});
}

void PVantorAndroid::SendInviteLink(const std::string& eventName) {
  Call("sendInviteLink", {eventName});
}

void PVantorAndroid::GetSocialFriends() {
  Call("getSocialFriends", {"FACEBOOK"});
}

void PVantorAndroid::LogEvent(const std::string& message) {
  Log::Debug("{}: {}", LOG_TAG, message);
}

void PVantorAndroid::SendEventToAnalytic(const std::string& eventName,
                                         const OptionalTextMap& eventProperties) {
  Call("analyticsTrack", {eventName, ToPlatform(eventProperties)});
}

void PVantorAndroid::ShowMessage(const std::string& message) {
  Call("showMessage", {message});
}

void PVantorAndroid::CrashLog(const std::string& tag, const std::string& text) {
  Call("crashLog", {tag, text});
}

Properties<AnalyticsValue> PVantorAndroid::GetAccountProperties() {
  Properties<AnalyticsValue> properties;
  // Any answer but an object, including the null of a missing bridge, leaves the properties empty.
  if (const Json::Value map = Call("getAccountProperties"); map.isObject()) {
    for (const auto& [key, value] : map.asObject()) {
      properties.Set(key, FromPlatform(value));
    }
  }
  return properties;
}

}  // namespace qx
