/*
 * Takes one purchase from the caller's request through the publisher's SDK to a single yes or no.
 * Purchase keeps the type, product and callback in members, since the SDK answers later through
 * events connected in OnCreate. Finish reads those members, updates passes and quests after a
 * success, lifts the waiting screen and answers the caller. Init must supply the contexts before
 * Purchase is called, and the store must have reported itself available or the request fails at
 * once.
 */
#include "meta/shop/iap_manager.h"

#include <charconv>

#include "core/global_extension.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_servers.h"
#include "data/rest/battle_pass.h"
#include "data/save/save_data.h"
#include "ecs/contexts.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/version.h"
#include "platform/analytics_manager.h"
#include "platform/publisher/pvantor.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

// Describes the purchase in text for the store call. `gameProductId` is the game's own id, not the
// store's, and `targetUserId` equals `userId` unless the goods are for someone else.
TextMap PurchaseProperties(const String& userId, const String& targetUserId, IAPType type,
                           int productId, bool holiday) {
  TextMap properties;
  properties.Set("type", std::string(EnumName(type)));
  properties.Set("userId", userId);
  properties.Set("targetUserId", targetUserId);
  properties.Set("gameProductId", std::to_string(productId));
  properties.Set("gameVersion", std::string(AppVersion()));
  properties.Set("holiday", holiday ? "True" : "False");
  return properties;
}

// A price is money, not game arithmetic: 4.99 stays 4.99. Zero when it does not parse.
double ParsePrice(const std::string& text) {
  double price = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  // The whole text has to be a number: "4.99" gives 4.99, while "4.99 USD" or "4,99" stops early
  // and gives 0, as does an empty text.
  return error == std::errc() && end == text.data() + text.size() ? price : 0;
}

bool IsBattlePass(IAPType type) {
  return type == IAPType::BATTLE_PASS || type == IAPType::BATTLE_PASS_PLUS;
}

}  // namespace

QX_BEHAVIOUR(IAPManager);

void IAPManager::OnCreate() {
  SoleInstance::OnCreate();
  PVantor& sdk = PVantor::GetInstance();
  sdk.BillingInitializeEvent.Connect(this, &IAPManager::SdkBillingInitializeHandler);
  sdk.PurchaseResultEvent.Connect(this, &IAPManager::PurchaseProductHandler);
  sdk.FinishPurchaseEvent.Connect(this, &IAPManager::FinishPurchaseHandler);
}

void IAPManager::Init(Contexts& contexts) {
  _contexts = &contexts;
}

// The player is both buyer and receiver here; all the checks and the bookkeeping are in the
// overload below.
void IAPManager::Purchase(int skuId, IAPType type, int productId, bool holiday, Result action) {
  Check(_contexts != nullptr, "No purchase before the start-up has inited the store");
  Purchase(RestOf(*_contexts).UserId, skuId, type, productId, holiday, std::move(action));
}

void IAPManager::Purchase(const String& targetUserId, int skuId, IAPType type, int productId,
                          bool holiday, Result action) {
  Check(_contexts != nullptr, "No purchase before the start-up has inited the store");
  // Tested before any member is written: the running purchase still needs its type, product and
  // callback. The new caller's own action is answered directly, since Finish would answer the one
  // that is running.
  if (isPending()) {
    Invoke(action, false);
    return;
  }
  _type = type;
  _productId = productId;
  _action = std::move(action);
  // The action is stored by now, so Finish can answer it. The same holds for the refusal further
  // down.
  if (!_inited) {
    Finish(false);
    return;
  }
  // From here the waiting screen stays up until Finish, which both the refusal below and the SDK's
  // result handler reach.
  GlobalExtension::SetWaiting(_contexts->global, WaitingSource::IAP, true);
  const Ref<LibSku> sku = LibraryOf(*_contexts).GetSku(skuId);
  // An unknown sku gives an empty id, which is refused below together with an id the store does
  // not list.
  const std::string storeId = sku ? std::string(sku->androidSku) : "";
  // A product that the store does not list would never be answered for.
  if (storeId.empty() || !PVantor::GetInstance().GetProduct(storeId)) {
    Log::Warning("The store does not sell the sku {}", skuId);
    Finish(false);
    return;
  }
  const RestController& rest = RestOf(*_contexts);
  PVantor::GetInstance().PurchaseProduct(
      storeId, std::to_string(rest.Server->id),
      PurchaseProperties(rest.UserId, targetUserId, type, productId, holiday));
}

void IAPManager::SdkBillingInitializeHandler(const BillingResult& billingResult) {
  if (!billingResult.error_message.isNull()) {
    Log::Warning("Billing: {}", billingResult.error_message);
  }
  // Availability alone decides, whatever error came with it. Once set, the flag is not cleared by
  // a later event.
  if (billingResult.is_available) {
    _inited = true;
  }
}

// A store's refusal, such as the player's cancel, is an answer like any other: it is logged as a
// warning. The receipt is never logged, since it lets anyone claim the purchase.
void IAPManager::PurchaseProductHandler(const struct PurchaseResult& purchaseResult) {
  if (!purchaseResult.error_message.isNull()) {
    Log::Warning("PurchaseProductHandler: {}", purchaseResult.error_message);
    Finish(false);
    return;
  }
  if (purchaseResult.product_id.empty()) {
    Log::Warning("PurchaseProductHandler: a purchase without a product");
    Finish(false);
    return;
  }
  // The store is told to finish the purchase before the caller hears of it. Finish(true) does not
  // wait for that outcome, which comes separately to FinishPurchaseHandler.
  PVantor::GetInstance().FinishPurchase(purchaseResult);
  Log::Info("PurchaseProductHandler: {}", purchaseResult.product_id);
  LogRevenue(purchaseResult.product_id);
  Finish(true);
}

void IAPManager::LogRevenue(const std::string& productId) {
  const Ref<Product> product = PVantor::GetInstance().GetProduct(productId);
  // A product the SDK no longer lists has no price to report. Only the analytics entry is skipped;
  // the purchase still succeeds.
  if (!product) {
    return;
  }
  AnalyticsManager::LogRevenue(product->product_id, ParsePrice(product->price_value),
                               product->currency_code);
}

// The result of finishing is only logged, and the caller's answer does not depend on it.
void IAPManager::FinishPurchaseHandler(const struct PurchaseResult& purchaseResult) {
  if (!purchaseResult.error_message.isNull()) {
    Log::Warning("FinishPurchaseHandler: {}", purchaseResult.error_message);
  }
}

void IAPManager::Finish(bool res) {
  // The SDK's events are connected in OnCreate, so one can arrive before Init has set the
  // contexts.
  if (_contexts) {
    if (res) {
      if (IsBattlePass(_type)) {
        RefreshBattlePass();
      } else if (_type == IAPType::PVP_PASS) {
        // For a PvP pass the product id is itself the value written to the profile, unlike the
        // battle pass, which is fetched.
        ProfileExtension::PSetPvpPass(_contexts->profile, _productId);
        GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::PVP);
      }
      ReportToQuests(_contexts->profile, QuestValueType::BUY_IN_APP);
    }
    GlobalExtension::SetWaiting(_contexts->global, WaitingSource::IAP, false);
  }
  // The type is cleared only after the branches above have read it, and before the caller is
  // answered, so the action runs with the waiting screen down and no type left from this purchase.
  _type = IAPType::NONE;
  InvokeOnce(_action, res);
}

// The pass is the server's to change: it is fetched, not set from what was bought.
void IAPManager::RefreshBattlePass() {
  // Finish goes on without waiting for this answer, so a caller told of success cannot count on
  // the new pass state being in the profile yet. The callback holds the contexts, not the manager.
  RestOf(*_contexts).BattlePassGet([&contexts = *_contexts](const Ref<BattlePassGetRes>& res) {
    ProfileExtension::PSetBattlePassState(contexts, *res->battlePass);
  });
}

}  // namespace qx
