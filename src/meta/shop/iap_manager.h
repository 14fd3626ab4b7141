// Real-money purchases, through the publisher's store.
#pragma once

#include "engine/scene/sole_instance.h"

namespace qx {

struct Contexts;

// PENDING: the purchases, and the cashier that `Game` gives to `LocalPublisher::SetCashier`
class IAPManager : public SoleInstance<IAPManager> {
 public:
  void Init(Contexts& contexts);

 private:
  Contexts* _contexts = nullptr;
};

}  // namespace qx
