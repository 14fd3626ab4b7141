// Real-money purchases, through the publisher's store. One purchase runs at a time, behind the
// waiting screen; the caller hears once whether the store took the money, and then asks the game's
// server for what the purchase brought. The client credits nothing itself.
#pragma once

#include <functional>

#include "data/rest/iap_type.h"
#include "engine/base/nullable_string.h"
#include "engine/scene/sole_instance.h"

namespace qx {

struct BillingResult;
struct Contexts;
struct PurchaseResult;

class IAPManager : public SoleInstance<IAPManager> {
 public:
  using Result = std::function<void(bool purchased)>;

  void Init(Contexts& contexts);

  // Goods for the player.
  void Purchase(int skuId, IAPType type, int productId, bool holiday, Result action);
  // Goods for `targetUserId`, such as a gift. `action` is called exactly once; when a purchase is
  // already running it is called with false at once.
  void Purchase(const String& targetUserId, int skuId, IAPType type, int productId, bool holiday,
                Result action);

  bool isPending() const { return static_cast<bool>(_action); }

 protected:
  void OnCreate() override;

 private:
  void SdkBillingInitializeHandler(const BillingResult& billingResult);
  void PurchaseProductHandler(const PurchaseResult& purchaseResult);
  void FinishPurchaseHandler(const PurchaseResult& purchaseResult);

  // Ends the pending purchase: credits what the client keeps itself, and answers the caller.
  void Finish(bool res);
  void RefreshBattlePass();
  void LogRevenue(const std::string& productId);

  IAPType _type = IAPType::NONE;
  int _productId = 0;
  Result _action;
  Contexts* _contexts = nullptr;
  bool _inited = false;
};

}  // namespace qx
