// Something that answers the back key while it is the one opened last.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

// PENDING: `BackController` and its stack, which a handler joins and leaves in these two hooks
class BackHandler : public Behaviour {
 public:
  virtual void OnBack() {}

 protected:
  void OnEnable() override {}
  void OnDisable() override {}
};

}  // namespace qx
