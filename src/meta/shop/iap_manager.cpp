#include "meta/shop/iap_manager.h"

namespace qx {

QX_BEHAVIOUR(IAPManager);

void IAPManager::Init(Contexts& contexts) {
  _contexts = &contexts;
}

}  // namespace qx
