// Carries work from other threads to the main thread. One lives in the boot scene.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Dispatcher : public Behaviour {
 public:
  // From any thread. Actions run in the next update, in the order in which they were handed in.
  static void RunOnMainThread(Action action);

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  std::vector<Action> _actions;
};

}  // namespace qx
