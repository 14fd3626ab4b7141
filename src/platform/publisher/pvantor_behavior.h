// Starts the publisher's SDK for the start-up, and logs the failures that it reports.
#pragma once

#include "engine/scene/sole_instance.h"

namespace qx {

struct InitResult;

class PVantorBehavior : public SoleInstance<PVantorBehavior> {
 public:
  // Ends when the SDK has answered, or at once when it has been started before.
  Routine Initialize();
  bool isInitialized() const { return _initialize; }

 protected:
  void OnCreate() override;

 private:
  void SdkInitializeHandler(const InitResult& result);

  bool _initialize = false;
  bool _answered = false;
};

}  // namespace qx
